// Kelmora: writing the batch file, with the checks every system shares.
#include "core/batsave.h"

#include <filesystem>
#include <string_view>

#include "core/fileops.h"

namespace kelmora {

namespace {

// Saves a batch file's text under a folder and a typed name, and words the refusals for the user.
// batsave joins the path, checks the name before the file system is touched, then lets
// fileops::examine choose between replacing the file and writing over it. A std::system_error from
// any of these steps is thrown again with its code kept and the printable path added.
class savecategoryimpl : public std::error_category {
public:
    const char* name() const noexcept override { return "kelmora"; }
    std::string message(int reason) const override
    {
        switch (static_cast<saveerror>(reason)) {
        case saveerror::noname:
            return "no file name";
        case saveerror::isfolder:
            return "this is a folder, not a file";
        case saveerror::controlcharacter:
            return "a file name cannot hold a control character";
        case saveerror::isdevice:
            return "this is a device, not a file; it was left as it is";
        case saveerror::ispipe:
            return "this is a named pipe, not a file; it was left as it is";
        case saveerror::issocket:
            return "this is a socket, not a file; it was left as it is";
        case saveerror::notafile:
            return "this is not a file; it was left as it is";
        }
        // Reached for a number that matches no saveerror, such as 0.
        return "cannot save here";
    }
};

bool iscontrol(char c)
{
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control
    // character.
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7f;
}

// The path for a message: a control character would not show, and a NUL would
// end the message there, so each is spelt as in a DOS shell (^@, ^Z).
std::string shown(std::string_view path)
{
    std::string text;
    for (const char c : path) {
        if (iscontrol(c)) {
            text += '^';
            // NUL becomes '@' and 0x1a becomes 'Z'; the mask serves 0x7f, whose sum 0xbf turns
            // into 0x3f, '?'.
            text += static_cast<char>((static_cast<unsigned char>(c) + 0x40) & 0x7f);
        } else {
            text += c;
        }
    }
    return text;
}

// The last part of the name decides whether it names a folder: "games/" and
// "games/.." do, as "." and ".." do.
bool namesafolder(std::string_view name)
{
    std::size_t start = name.size();
    while (start > 0 && !fileops::isseparator(name[start - 1]))
        --start;
    const std::string_view last = name.substr(start);
    return last.empty() || last == "." || last == "..";
}

void checkname(const std::string& folder, const std::string& name)
{
    // Tested first, since namesafolder would also accept an empty name and report a folder.
    if (name.empty())
        throw std::system_error(saveerror::noname);
    for (const char c : name)
        if (iscontrol(c))
            throw std::system_error(saveerror::controlcharacter);
    // In the folder only a NUL is refused; other control characters pass here.
    if (folder.find('\0') != std::string::npos)
        throw std::system_error(saveerror::controlcharacter);
    if (namesafolder(name))
        throw std::system_error(saveerror::isfolder);
}

} // namespace

const std::error_category& savecategory()
{
    // Error codes compare categories by address, so every call must return this same object.
    static const savecategoryimpl category;
    return category;
}

// The std::system_error constructor finds this by argument-dependent lookup when given a bare
// saveerror.
std::error_code make_error_code(saveerror reason)
{
    return {static_cast<int>(reason), savecategory()};
}

std::error_condition make_error_condition(saveerror reason)
{
    return {static_cast<int>(reason), savecategory()};
}

std::string batpath(const std::string& folder, const std::string& name)
{
    return folder + static_cast<char>(std::filesystem::path::preferred_separator) + name;
}

void batsave(const std::string& folder, const std::string& name, const std::string& text)
{
    // Built outside the try block so that the handler can still name it.
    const std::string target = batpath(folder, name);
    try {
        checkname(folder, name);
        const fileops::destination file = fileops::examine(target);
        const std::string bytes = text + "\r\n";
        if (file.inplace)
            fileops::overwrite(file, bytes);
        else
            fileops::replace(file, bytes);
    } catch (const std::system_error& failure) {
        throw std::system_error(failure.code(), shown(target));
    }
}

} // namespace kelmora
