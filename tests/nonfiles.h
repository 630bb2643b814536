// Kelmora tests: things in a folder that are not files.
#pragma once

#include <filesystem>

// A named pipe and a listening-less local socket at `path`. Only where
// unmet(need::nonfiles) is empty.
void makefifo(const std::filesystem::path& path);
void makesocket(const std::filesystem::path& path);
