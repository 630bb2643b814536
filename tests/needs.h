// Kelmora tests: what a case needs of the system it runs on.
#pragma once

#include <string>

enum class need {
    nothing,
    anotherowner, // a file of another owner or group than the saver
    folderrights, // folder permission bits: closed and sticky folders
    symlinks, // symbolic links anyone may make
    nonfiles, // named pipes and sockets in folders
    tmpfs, // mounts of its own (a tiny disk to run full, a file over a file)
    sharelocks, // files another program holds open, sharing them for reading only
};

// Why a case with this need means nothing or cannot run here; empty when it can.
std::string unmet(need what);
