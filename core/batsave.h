// Kelmora: writing the batch file.
#pragma once

#include <string>
#include <system_error>

namespace kelmora {

// The path a save writes to: `folder`, one separator, then `name` as typed. The
// separator is always inserted, so a root folder that already ends in one gives
// two in a row; it is "\" on Windows and "/" elsewhere, where "\" is an ordinary
// file-name character.
std::string batpath(const std::string& folder, const std::string& name);

// Writes `text` and one CR LF to batpath(folder, name). All strings are bytes in
// the system's 8-bit code page.
//
// A name that cannot be a file is refused before anything is written: an empty
// one, one that names a folder ("." and "..", an existing folder, a name ending
// in a separator) and one holding a control character (a NUL would cut the path).
// Links are followed to the file they lead to, also one that does not exist yet:
// the file is made there and the link stays a link. A folder, device, named pipe
// or socket in the file's place is refused and left alone.
//
// Where nobody can tell the difference, the file is replaced in one step: the
// text goes to a temporary file beside it, flushed to disk and renamed over it,
// so the file holds its old bytes or the new ones, never a part. That is when the
// file is new, or is the saving user's own (owner and group) with no other name,
// in a folder that lets the user make and rename files and is not sticky.
// Everywhere else the file is written in place, as a plain open for output
// would: every hard link sees the new bytes, and owner, group and permissions
// stay. Room for the new bytes is reserved first where the system can, so a full
// disk is reported before the old bytes are touched. A file the user may not
// write is refused, as an open for output would refuse it.
//
// On Windows, a file is written in place when it has other names (hard links)
// and replaced otherwise, a symbolic link too (links are not followed there);
// a read-only file is refused; the rename is written through to disk, so the
// folder needs no flush of its own.
//
// On any failure no temporary file is left, an earlier file is untouched, and
// std::system_error is thrown whose what() names the path and the reason: the
// system's own (on Windows in its own words), or one of saveerror below; a
// control character in the path is shown as in a DOS shell (^@, ^Z).
void batsave(const std::string& folder, const std::string& name, const std::string& text);

// Reasons of Kelmora's own for refusing a save, worded for the user.
enum class saveerror {
    noname = 1,
    isfolder,
    controlcharacter,
    isdevice,
    ispipe,
    issocket,
    notafile,
};
const std::error_category& savecategory();
std::error_code make_error_code(saveerror reason);
std::error_condition make_error_condition(saveerror reason);

} // namespace kelmora

template <>
struct std::is_error_code_enum<kelmora::saveerror> : std::true_type {
};
