// Kelmora: why a batch file could not be saved or read, and how that is told.
#include "core/fileerror.h"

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

std::string spelt(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f) {
            shown += '^';
            shown += static_cast<char>((code + 0x40) & 0x7f);
        } else {
            shown += c;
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
