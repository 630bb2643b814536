// Kelmora: what saving and reading a batch file need from the system, as
// primitives; what a save does with them is batsave.cpp's. One file per system
// gives them, fileops_posix.cpp or fileops_windows.cpp, picked by the build.
// Each throws std::system_error with the reason alone; the caller names the
// path the user gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace kelmora::fileops {

// True for a character that ends a folder's name in a path.
bool isseparator(char c);

// True for a reason that leaves no room for a temporary file beside the target
// where the target itself may still be written: a full disk or quota, a name
// too long, or on Windows no right to make files in the folder.
bool noroom(const std::error_code& reason);

// A descriptor on POSIX systems, a HANDLE on Windows, closed when it goes.
class handle {
public:
    handle() = default;
    explicit handle(std::intptr_t native)
        : native_(native)
    {
    }
    ~handle() { close(); }
    handle(handle&& other) noexcept
        : native_(std::exchange(other.native_, -1))
    {
    }
    handle& operator=(handle&& other) noexcept
    {
        if (this != &other) {
            close();
            native_ = std::exchange(other.native_, -1);
        }
        return *this;
    }
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;

    std::intptr_t get() const { return native_; }
    // A close that fails is no failed save: it comes after the flush, which
    // has put the bytes on disk, and the system closes the handle all the same.
    void close() noexcept;

private:
    std::intptr_t native_ = -1;
};

// The file a save writes, found as an open for output would find it, links
// followed: its folder, resolved once and held for the save, and its name in
// that folder. Every call below is made through the held folder; Windows, which
// names files by whole paths, keeps it from being renamed or removed instead.
struct target {
    handle folder;
    std::string name; // on Windows, whose calls take whole paths, the whole path
    bool exists = false;
    bool replaceable = false; // a file put in its place would not be told from it
    unsigned long keep = 0; // what such a file takes on: permission bits, or attributes on Windows
};

// Refuses what is not a file (fileerror) or may not be written.
target examine(const std::string& path);

// A temporary file beside the target, named after it, made for this save
// alone; removed when it goes, unless it took the target's place.
class tempfile {
public:
    explicit tempfile(const target& file);
    ~tempfile();
    tempfile(const tempfile&) = delete;
    tempfile& operator=(const tempfile&) = delete;

    void write(std::string_view bytes);
    void flush();
    // Takes the target's place in one step; then the folder is flushed.
    void place();

private:
    const target& file_;
    std::string name_;
    handle handle_;
    bool placed_ = false;
};

// The existing target, opened to be written in place and held for this save
// alone.
class samefile {
public:
    explicit samefile(const target& file);

    // Its bytes; nothing for a file that may be written but not read.
    std::optional<std::string> read();
    // Room for `size` bytes, claimed without a change of size where the
    // system can.
    void reserve(std::size_t size);
    void empty();
    void write(std::string_view bytes);
    void flush();

private:
    handle handle_;
    bool readable_ = true;
    std::uint64_t size_ = 0;
};

// The bytes of the file at `path`, which must be a file of at most `limit`
// bytes (fileerror otherwise); opened without waiting, so a named pipe with no
// writer cannot hang the read.
std::string readsmall(const std::string& path, std::size_t limit);

} // namespace kelmora::fileops
