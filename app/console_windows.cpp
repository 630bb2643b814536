// Kelmora: the standard streams on Windows. A program with windows gets no
// console of its own: started from a command prompt, it writes to the prompt's.
#include "app/console.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// A stream the caller redirected (to a file, a pipe) or gave a console already, as
// kelmora.com hands on the prompt's own.
bool connected(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useconsole(bool windows)
{
    if (windows)
        return;
    const bool output = connected(STD_OUTPUT_HANDLE);
    const bool error = connected(STD_ERROR_HANDLE);
    // Started from Explorer there is no console to attach to, and nothing is shown.
    if ((!output || !error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!output)
            std::freopen("CONOUT$", "w", stdout);
        if (!error)
            std::freopen("CONOUT$", "w", stderr);
    }
    // The batch file's CR LF goes out as CR LF, not as CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
}
