// Kelmora: the system calls a save makes on POSIX systems, gathered in one table
// so that a test can make any of them fail, as a failing disk would.
#pragma once

#include <cstddef>
#include <functional>

#include <sys/types.h>

namespace kelmora::fileops {

// Each member has the signature and the errno convention of the call it is
// named after.
struct systemcalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int descriptor, void* bytes, std::size_t count, off_t offset)> read; // pread
    std::function<ssize_t(int descriptor, const void* bytes, std::size_t count, off_t offset)> write; // pwrite
    std::function<int(int descriptor, off_t size)> truncate; // ftruncate
    // fallocate(FALLOC_FL_KEEP_SIZE) from 0: room without a change of size; EOPNOTSUPP where there is no such call
    std::function<int(int descriptor, off_t size)> reserve;
    std::function<int(int descriptor)> flush; // fsync
    std::function<int(int descriptor)> close;
    std::function<int(int descriptor, int operation)> lock; // flock
    std::function<int(const char* from, const char* to)> link; // linkat, following a /proc/self/fd link
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
};

// The table every save goes through: the system's own calls until a test
// replaces some.
systemcalls& calls();

} // namespace kelmora::fileops
