// Kelmora: what a save does, on every system; the system's own part is in
// fileops.
//
// The file is examined first: links followed to the file they lead to, its
// folder held for the whole save, what may not be written refused. A new file
// or one that a new one cannot be told from is replaced: its bytes go to a
// temporary file beside it, which is flushed and then renamed over it, so a
// kill or a failure at any point leaves the earlier file or the new one, never
// a part. The temporary file is named after the file and locked while the save
// holds it, so the next save of the same file finds a killed save's leftover
// by its name and replaces it, and waits for a save at work; no folder is ever
// read. Every other file is written in place, as an open for output writes it:
// its bytes are kept, room is claimed before it is emptied, then it is written
// and flushed; a failure after emptying writes the kept bytes back. An own file
// whose temporary file finds no room is written in place the same way.
#include "core/batsave.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/fileops.h"

namespace kelmora {

namespace {

bool holdscontrol(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7f;
    });
}

// The last part of a name: "games/" ends in an empty one.
std::string_view lastpart(std::string_view name)
{
    std::size_t start = name.size();
    while (start > 0 && !fileops::isseparator(name[start - 1]))
        --start;
    return name.substr(start);
}

// A NUL anywhere would cut the path and write another file; the name holds no
// control character at all. The last part of the name decides whether it
// names a folder: "games/" and "games/.." do, as "." and ".." do.
void checkname(std::string_view name, std::string_view path)
{
    if (name.empty())
        throw std::system_error(fileerror::noname);
    if (holdscontrol(name) || path.find('\0') != std::string_view::npos)
        throw std::system_error(fileerror::controlcharacter);
    const std::string_view last = lastpart(name);
    if (last.empty() || last == "." || last == "..")
        throw std::system_error(fileerror::isfolder);
}

void replace(const fileops::target& file, std::string_view bytes)
{
    fileops::tempfile temporary(file);
    temporary.write(bytes);
    temporary.flush();
    temporary.place();
}

// After a failed write in place: the earlier bytes again, written from the
// start of the emptied file. Where even emptying it fails, the beginning of the
// new bytes stays rather than the earlier bytes over them. The failure that led
// here is the one reported, whatever happens now.
void giveback(fileops::samefile& file, std::string_view earlier) noexcept
{
    try {
        file.empty();
        file.write(earlier);
        file.flush();
    } catch (const std::system_error&) {
    }
}

// Emptied before the new bytes go in, as an open for output does: a save cut
// short at any point leaves the old bytes or a beginning of the new ones,
// never new bytes followed by old ones.
void overwrite(const fileops::target& file, std::string_view bytes)
{
    fileops::samefile same(file);
    const std::optional<std::string> earlier = same.read();
    same.reserve(bytes.size());
    try {
        same.empty();
        same.write(bytes);
    } catch (const std::system_error&) {
        if (earlier)
            giveback(same, *earlier);
        throw;
    }
    same.flush();
}

void save(const std::string& path, std::string_view bytes)
{
    const fileops::target file = fileops::examine(path);
    if (file.exists && !file.replaceable) {
        overwrite(file, bytes);
        return;
    }
    try {
        replace(file, bytes);
    } catch (const std::system_error& failure) {
        if (!file.exists || !fileops::noroom(failure.code()))
            throw;
        overwrite(file, bytes);
    }
}

void saveas(const std::string& path, std::string_view name, const std::string& bytes)
{
    try {
        checkname(name, path);
        save(path, bytes);
    } catch (const std::system_error& failure) {
        throw filefailure(failure.code(), path);
    }
}

} // namespace

std::string batpath(const std::string& folder, const std::string& name)
{
    return folder + static_cast<char>(std::filesystem::path::preferred_separator) + name;
}

void batsave(const std::string& path, const std::string& text)
{
    batwrite(path, text + "\r\n");
}

void batsave(const std::string& folder, const std::string& name, const std::string& text)
{
    batwrite(folder, name, text + "\r\n");
}

void batwrite(const std::string& path, const std::string& bytes)
{
    saveas(path, lastpart(path), bytes);
}

void batwrite(const std::string& folder, const std::string& name, const std::string& bytes)
{
    saveas(batpath(folder, name), name, bytes);
}

} // namespace kelmora
