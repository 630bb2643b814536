// Kelmora: text as the system takes it in names, arguments and files, and back, with no character
// changed on the way. The build picks one source file per system (core/CMakeLists.txt).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

// `text` (UTF-16) as the system's bytes; nothing when a character has no exact form there. On POSIX
// the bytes are UTF-8, and U+DC80 + byte stands for a byte that is not part of a UTF-8 character, as
// fromsystem() gives it. On Windows they are the ANSI code page's, with no "best fit": a character the
// code page has no place for is never written as a look-alike ("＞" as ">"), so it has no exact form.
std::optional<std::string> tosystem(std::u16string_view text);

// The system's bytes as text: every byte comes back from tosystem() as it was. On POSIX a byte that is
// not part of a UTF-8 character stands for itself as U+DC80 + byte; on Windows each byte is its
// character in the ANSI code page.
std::u16string fromsystem(std::string_view bytes);

} // namespace kelmora
