// Kelmora's console twin, kelmora.com. At a prompt cmd runs kelmora.com before kelmora.exe and, as it is a console
// program, waits for it: it starts the windowed kelmora.exe beside it on the same standard streams and arguments,
// waits for it, and ends with its exit status, so the output comes before the prompt and %ERRORLEVEL% holds it.
#include <cstdio>
#include <string>

#include <windows.h>

namespace {

// The command line after the program's own name, kept as it was typed, so that kelmora.exe reads the arguments the
// twin was given.
const wchar_t* arguments(const wchar_t* line)
{
    bool quoted = false;
    for (; *line != L'\0'; ++line) {
        if (*line == L'"')
            quoted = !quoted;
        else if ((*line == L' ' || *line == L'\t') && !quoted)
            break;
    }
    return line;
}

// A file in the twin's own folder.
std::wstring besideself(const wchar_t* name)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// In the code page kelmora.exe writes its own messages in.
std::string ansi(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// The system's text for an error.
std::wstring reason(DWORD error)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const std::wstring said = text ? text : L"cannot be started\r\n";
    LocalFree(text);
    return said;
}

} // namespace

int main()
{
    const std::wstring program = besideself(L"kelmora.exe");
    std::wstring line = L"\"" + program + L"\"" + arguments(GetCommandLineW());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The program gets the handles only if they are inheritable, which the prompt's console handles need not be.
    for (const HANDLE handle : {start.hStdInput, start.hStdOutput, start.hStdError})
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started)) {
        std::fputs(ansi(L"kelmora: " + program + L": " + reason(GetLastError())).c_str(), stderr);
        return 1;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    return int(status);
}
