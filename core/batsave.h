// Kelmora: writing the batch file.
#pragma once

#include <string>

#include "core/fileerror.h"

namespace kelmora {

// The path a save writes to: `folder`, one separator, then `name` as typed. The
// separator is always inserted, so a root folder that already ends in one gives
// two in a row; it is "\" on Windows and "/" elsewhere, where "\" is an ordinary
// file-name character.
std::string batpath(const std::string& folder, const std::string& name);

// Writes `text` and one CR LF, bytes in the system's 8-bit code page, to the
// file at `path`, following links to the file they lead to (made if missing).
//
// Refused before anything is written: a name that is empty, names a folder or
// holds a control character; a folder, device, pipe or socket in the file's
// place; a file the user may not write (on Windows, a read-only one); a link
// another user left in a sticky folder open to all.
//
// Replaced by a flushed temporary file renamed over it: a new file, and the
// user's own file that a new one cannot be told from (no other name, owner,
// group, access list or attribute of its own; on Windows, no other name). Every
// other file, and an own file whose temporary file finds no room, is written in
// place, as a plain open for output would: emptied, then written.
//
// A failure leaves a replaced file as it was and an in-place one with its
// earlier bytes (written back if it was emptied; the new ones whole where only
// their flush failed). A kill leaves the earlier file or the new one whole, and
// perhaps the temporary .NAME.kelmora beside it, which the next save of that
// file replaces (on Windows, killed inside ReplaceFile, the earlier file may be
// left as .NAME.kelmora~ instead); in place, the earlier bytes or a beginning
// of the new ones, never new bytes followed by old. Two saves at once leave one
// text whole.
//
// Throws filefailure: code() is the reason, what() "PATH: reason", the path as
// given.
void batsave(const std::string& path, const std::string& text);

// The same for batpath(folder, name), as the Save window saves.
void batsave(const std::string& folder, const std::string& name, const std::string& text);

// Write `bytes` exactly, nothing added, by the same rules: for a file whose
// other lines a save keeps.
void batwrite(const std::string& path, const std::string& bytes);
void batwrite(const std::string& folder, const std::string& name, const std::string& bytes);

} // namespace kelmora
