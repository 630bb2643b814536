// Kelmora tests: names given as bytes in the system's 8-bit code page (the
// ANSI code page on Windows), as the program hands them to the system.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// Makes the folder named by `bytes`.
void makefolderinbytes(const std::string& bytes);

// The content of the file named by `bytes`, read as the C library's fopen
// reads such a name.
inline std::string contentsinbytes(const std::string& bytes)
{
    std::ifstream in(bytes.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
