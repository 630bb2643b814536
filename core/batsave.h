// Kelmora: writing the batch file.
#pragma once

#include <string>

namespace kelmora {

// The path a save writes to: `folder`, one separator, then `name` as typed. The
// separator is always inserted, so a root folder that already ends in one gives
// two in a row; it is "\" on Windows and "/" elsewhere, where "\" is an ordinary
// file-name character.
std::string batpath(const std::string& folder, const std::string& name);

// Writes `text` and one CR LF to batpath(folder, name), replacing any file of
// that name. All strings are bytes in the system's 8-bit encoding.
//
// The new content goes to a temporary file in the same folder, which is flushed
// to disk and then renamed over the target, so the target holds either its old
// bytes or the new ones, never a part. As with a plain open for output, a link is
// followed (the file it points to is replaced, the link stays), an existing file
// that may not be written is refused, and a replaced file keeps its permissions.
// On any failure no temporary file is left,
// an earlier file is untouched, and std::system_error is thrown whose what()
// names the path and the system's reason.
void batsave(const std::string& folder, const std::string& name, const std::string& text);

} // namespace kelmora
