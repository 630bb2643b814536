// Kelmora tests: things in a folder that are not files.
#pragma once

#include <filesystem>

// A named pipe and a listening-less local socket at `path`. Only where
// unmet(need::nonfiles) is empty.
void makefifo(const std::filesystem::path& path);
void makesocket(const std::filesystem::path& path);

// A device a user could name in `folder`: /dev/null, as devices live in /dev on
// POSIX systems; NUL in the folder itself on Windows, where that name in any
// folder is the device.
std::filesystem::path devicein(const std::filesystem::path& folder);
