// Kelmora: what a save needs from the operating system. Each system has its own
// file, fileops_posix.cpp or fileops_windows.cpp, picked by the build.
#pragma once

#include <string>
#include <string_view>

namespace kelmora::fileops {

// True for a character that ends a folder's name in a path.
bool isseparator(char c);

// Where a save of `path` lands, and how it may write there.
struct destination {
    std::string path; // the file itself, links followed
    bool exists = false; // a file is there already
    bool inplace = false; // an existing file to be written over, not replaced
    unsigned long kept = 0; // what a file taking its place keeps: permission bits, or attributes on Windows
};

// Follows links to the final file, refuses what is not a file (saveerror) or may
// not be written, and decides between replacing and writing in place.
destination examine(const std::string& path);

// The file's content becomes `bytes`: through a flushed temporary file that
// takes the file's place, or by writing over the existing file in place. An
// existing file whose temporary file finds no room, or no room for its name,
// is written in place instead.
void replace(const destination& file, std::string_view bytes);
void overwrite(const destination& file, std::string_view bytes);

// Each of these throws std::system_error carrying the reason alone; the caller
// names the path the user chose. What a failure leaves is told in batsave.h.

} // namespace kelmora::fileops
