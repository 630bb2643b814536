// Kelmora: the system calls a save and a load make on Linux, gathered
// in one table so that a test can make any of them fail, as a failing disk
// would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace kelmora::fileops {

// Each member has the signature and the errno convention of the call it is
// named after. `folder` is a descriptor of a folder, or AT_FDCWD.
struct systemcalls {
    std::function<int(int folder, const char* name, int flags, mode_t mode)> open; // openat
    std::function<int(int folder, const char* path, int flags, std::uint64_t resolve)> openpath; // openat2
    // fstatat, never following a link; an empty name describes `folder` itself
    std::function<int(int folder, const char* name, struct stat* found)> stat;
    std::function<ssize_t(int folder, const char* name, char* target, std::size_t size)> readlink; // readlinkat
    std::function<int(int folder, const char* name, int how)> access; // faccessat for the effective user
    std::function<ssize_t(const char* path, char* names, std::size_t size)> xattrs; // llistxattr
    std::function<int(int descriptor, mode_t mode)> chmod; // fchmod
    std::function<ssize_t(int descriptor, void* bytes, std::size_t count, off_t offset)> read; // pread
    std::function<ssize_t(int descriptor, const void* bytes, std::size_t count, off_t offset)> write; // pwrite
    std::function<int(int descriptor, off_t size)> truncate; // ftruncate
    // fallocate(FALLOC_FL_KEEP_SIZE) from 0: room without a change of size
    std::function<int(int descriptor, off_t size)> reserve;
    std::function<int(int descriptor)> flush; // fsync
    std::function<int(int descriptor)> close;
    std::function<int(int descriptor, int operation)> lock; // flock
    std::function<int(int folder, const char* from, const char* to)> rename; // renameat within one folder
    std::function<int(int folder, const char* name)> unlink; // unlinkat
};

// The table every save and load goes through: the system's own calls until a
// test replaces some.
systemcalls& calls();

} // namespace kelmora::fileops
