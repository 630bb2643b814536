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

// Writes `text` and one CR LF to batpath(folder, name). All strings are bytes
// in the system's 8-bit code page. On a failure std::system_error is thrown
// whose what() names the path and the reason: the system's own (on Windows in
// its own words), or one of saveerror below; a control character in the path is
// shown as in a DOS shell (^@, ^Z).
//
// Refused before anything is written: an empty name, one that names a folder
// ("." and "..", an existing folder, a name ending in a separator), one holding
// a control character (a NUL would cut the path); a folder, device, named pipe
// or socket in the file's place; a file the user may not write (on Windows, a
// read-only one).
//
// Links. On POSIX systems links are followed, one name of the path at a time,
// to the file they lead to, also one that does not exist yet: the file is made
// there and the link stays a link. A link in a sticky folder that anyone may
// write is followed only when it is the saver's own or the folder owner's; any
// other is refused with EACCES, as Linux's fs.protected_symlinks refuses it,
// whatever that setting says. On Windows a symbolic link is followed to the
// file it leads to; one that leads nowhere is refused with Windows' reason.
//
// The file is replaced when it is new; on POSIX systems, when it is the saving
// user's own (owner and group) with no other name and no access control list or
// extended attribute (security labels aside; looked for on Linux), in a folder
// that is not sticky, gives new files the user's group and lets the user make
// and rename files; on Windows, when it has no other name. Replaced, the text
// goes to a temporary file in the same folder, flushed to disk, which then
// takes the file's place: on POSIX systems by a rename, in one step, after
// which the folder is flushed too, keeping the earlier file's permission bits
// but not its inode or birth time; on Windows by ReplaceFile, which keeps the
// earlier file's attributes, security, creation time and other streams, or for
// a new file by a move written through to disk. An existing file whose
// temporary file finds no room (a full disk or quota), no room for its longer
// name in the path, or on Windows no right to be made, is written in place
// instead.
//
// Every other file is written in place, as a plain open for output would write
// it: every hard link sees the new bytes, and owner, group, permissions, access
// lists and attributes stay. The file is held for this save alone: on POSIX
// systems by a lock (flock) that another save of it waits up to about a second
// for, then is refused with EWOULDBLOCK (a file system that keeps no locks is
// written without); on Windows by sharing it for reading only, so a second save
// at the same time is refused. Its bytes are read and kept; room for the new
// bytes is reserved without changing the file's size where the system can
// (Linux's fallocate and Windows' allocation size; not ext2, many FAT, network
// and FUSE file systems, nor POSIX systems other than Linux); then the file is
// emptied, written and flushed.
//
// What a failure leaves. Replaced: the earlier file untouched and no temporary
// file (on Windows, should ReplaceFile fail after moving the earlier file
// aside, it is moved back; if even that fails, it stays under the temporary
// name). In place: a failure before the file is emptied leaves it untouched; a
// failure while emptying or writing it writes the earlier bytes back at their
// length, and only if that fails too does the file hold a beginning of the new
// bytes (perhaps none) or of the earlier ones. A file the user may write but
// not read, whose bytes cannot be kept, holds a beginning of the new bytes
// after such a failure. A failed flush after every byte was written leaves the
// new bytes whole, which the disk may not hold yet. A close that fails after
// the flush is no failure of the save: the bytes are on disk by then.
//
// What a kill leaves. Replaced: the earlier file or the new one whole; on
// Windows also, while ReplaceFile is at work, the earlier file under a
// temporary name and none in its place. Where the system makes nameless files
// (Linux's O_TMPFILE) the temporary file has no name until it is complete;
// elsewhere, and between its naming and the rename, a kill can leave it as
// .kelmora-XXXXXXXX.tmp (hidden kelmora-XXXXXXXX.tmp on Windows). The next save
// that replaces or makes a file in that folder removes such files (on POSIX
// systems, the saving user's own), unless another save holds them. In place:
// the earlier bytes or a beginning of the new ones (perhaps none), never new
// bytes followed by old ones and never padding; killed while writing the
// earlier bytes back after a failure, a beginning of those.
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
