// Kelmora: why a batch file could not be saved or read, and how that is told.
#include "core/fileerror.h"

#include "core/systemtext.h"

namespace kelmora {

namespace {

class filecategoryimpl : public std::error_category {
public:
    const char* name() const noexcept override { return "kelmora"; }
    std::string message(int reason) const override
    {
        switch (static_cast<fileerror>(reason)) {
        case fileerror::noname:
            return "no file name";
        case fileerror::isfolder:
            return "this is a folder, not a file";
        case fileerror::controlcharacter:
            return "a file name cannot hold a control character";
        case fileerror::isdevice:
            return "this is a device, not a file; it was left as it is";
        case fileerror::ispipe:
            return "this is a named pipe, not a file; it was left as it is";
        case fileerror::issocket:
            return "this is a socket, not a file; it was left as it is";
        case fileerror::notafile:
            return "this is not a file; it was left as it is";
        case fileerror::toolarge:
            return "this file is larger than " + std::to_string(batlimit / 1024)
                + " KiB, too large for a batch file of SET lines";
        }
        return "cannot use this file";
    }
};

} // namespace

const std::error_category& filecategory()
{
    static const filecategoryimpl category;
    return category;
}

std::error_code make_error_code(fileerror reason)
{
    return {static_cast<int>(reason), filecategory()};
}

std::error_condition make_error_condition(fileerror reason)
{
    return {static_cast<int>(reason), filecategory()};
}

// True where the system's text is UTF-8, in which a C1 control is the two bytes C2 80-C2 9F; in an
// ANSI code page those bytes are two printable characters.
bool utf8system()
{
    static const bool utf8 = fromsystem("\xc2\x80") == u"\u0080";
    return utf8;
}

std::string spelt(std::string_view text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto code = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        if (code < 0x20 || code == 0x7f) {
            shown += '^';
            shown += static_cast<char>((code + 0x40) & 0x7f);
        } else if (code == 0xc2 && next >= 0x80 && next <= 0x9f && utf8system()) {
            // A terminal acts on a C1 control as on ESC and its letter (U+009B as ESC [): spelt so.
            shown += "^[";
            shown += static_cast<char>(next - 0x40);
            ++at;
        } else {
            shown += text[at];
        }
    }
    return shown;
}

std::string filemessage(std::string_view path, std::string_view reason)
{
    return spelt(path) + ": " + spelt(reason);
}

filefailure::filefailure(std::error_code reason, std::string_view path)
    : std::system_error(reason)
    , message_(filemessage(path, reason.message()))
{
}

} // namespace kelmora
