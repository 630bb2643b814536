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
    bool inplace = false; // an existing file to be written over, not replaced
};

// Follows links to the final file, refuses what is not a file (saveerror) or may
// not be written, and decides between replacing and writing in place.
destination examine(const std::string& path);

// The file's content becomes `bytes`: through a flushed temporary file renamed
// over the file, or by writing over the existing file in place.
void replace(const destination& file, std::string_view bytes);
void overwrite(const destination& file, std::string_view bytes);

// Each of these throws std::system_error carrying the reason alone; the caller
// names the path the user chose. A failure leaves no temporary file and the
// earlier file untouched.

} // namespace kelmora::fileops
