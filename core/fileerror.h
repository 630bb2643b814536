// Kelmora: why a batch file could not be saved or read, and how that is told.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace kelmora {

// The largest batch file read: more than any batch file of SET lines could
// reasonably hold.
inline constexpr std::size_t batlimit = 64 * 1024;

// Reasons of Kelmora's own for refusing a file, worded for the user. Every
// other failure carries the system's own code and words.
enum class fileerror {
    noname = 1,
    isfolder,
    controlcharacter,
    isdevice,
    ispipe,
    issocket,
    notafile,
    toolarge,
};
const std::error_category& filecategory();
std::error_code make_error_code(fileerror reason);
std::error_condition make_error_condition(fileerror reason);

// `text` with each control character spelt as in a DOS shell (^@, ^M, ^[), so
// a name or a line of a file cannot move the cursor or end a message; a C1
// control in UTF-8 as the ESC and letter it stands for (^[[ for U+009B).
std::string spelt(std::string_view text);

// The one form of a message about a file: "PATH: reason", the path as the user
// gave it, both spelt.
std::string filemessage(std::string_view path, std::string_view reason);

// A save or a load of `path` that failed: code() is the reason, what() its
// filemessage.
class filefailure : public std::system_error {
public:
    filefailure(std::error_code reason, std::string_view path);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace kelmora

template <>
struct std::is_error_code_enum<kelmora::fileerror> : std::true_type {
};
