// Kelmora: the system calls a save and a load make on Windows, gathered in one
// table so that a test can make any of them fail, as a failing disk would.
#pragma once

#include <functional>

#include <windows.h>

namespace kelmora::fileops {

// Each member reports as the call it is named after does, with the reason in
// GetLastError().
struct systemcalls {
    // CreateFileA without security attributes or template
    std::function<HANDLE(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags)> open;
    std::function<DWORD(const char* path)> attributes; // GetFileAttributesA
    std::function<BOOL(const char* path, DWORD attributes)> setattributes; // SetFileAttributesA
    std::function<DWORD(HANDLE file)> type; // GetFileType
    std::function<BOOL(HANDLE file, BY_HANDLE_FILE_INFORMATION* information)> describe; // GetFileInformationByHandle
    // GetFinalPathNameByHandleA, normalized, with the drive's letter
    std::function<DWORD(HANDLE file, char* path, DWORD size)> finalpath;
    std::function<BOOL(HANDLE file, void* bytes, DWORD count, DWORD* got)> read; // ReadFile
    std::function<BOOL(HANDLE file, const void* bytes, DWORD count, DWORD* written)> write; // WriteFile
    std::function<BOOL(HANDLE file, LONGLONG size)> truncate; // SetFilePointerEx and SetEndOfFile
    std::function<BOOL(HANDLE file, LONGLONG size)> reserve; // the allocation size, by SetFileInformationByHandle
    std::function<BOOL(HANDLE file)> flush; // FlushFileBuffers
    std::function<BOOL(HANDLE file)> close; // CloseHandle
    std::function<BOOL(const char* replaced, const char* replacement, const char* backup)> replace; // ReplaceFileA
    std::function<BOOL(const char* from, const char* to)> rename; // MoveFileExA, written through to disk
    std::function<BOOL(const char* path)> remove; // DeleteFileA
};

// The table every save and load goes through: the system's own calls until a
// test replaces some.
systemcalls& calls();

} // namespace kelmora::fileops
