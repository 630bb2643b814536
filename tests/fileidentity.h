// Kelmora tests: which file a name leads to, and whose it is, to tell a file
// written in place from one replaced by another.
#pragma once

#include <cstdint>
#include <filesystem>

struct fileidentity {
    std::uintmax_t file = 0; // the file itself, whatever its names
    unsigned owner = 0; // user and group; 0 where the system has none
    unsigned group = 0;

    bool operator==(const fileidentity&) const = default;
};

fileidentity identityof(const std::filesystem::path& path);
