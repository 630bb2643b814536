// Kelmora: the windows loaded from their library, found from where the program file itself lies.
#include "app/windowsloader.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <dlfcn.h>

namespace {

void* openbeside(const std::filesystem::path& program, std::string& why)
{
    const std::filesystem::path library = program.parent_path() / KELMORA_WINDOWS_LIBRARY;
    void* loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded)
        why = dlerror();
    return loaded;
}

} // namespace

const windowsentry* loadwindows(const char* program)
{
    std::string why = "the program file cannot be found";
    std::error_code error;
    // The kernel names the program file whatever it was started as, through a link or a relative path; but a
    // program started by the dynamic loader itself (as an emulator starts it) is named by the loader's name, and
    // only the name it was started as finds it.
    void* loaded = nullptr;
    if (const auto file = std::filesystem::read_symlink("/proc/self/exe", error); !error)
        loaded = openbeside(file, why);
    if (!loaded) {
        if (const auto file = std::filesystem::canonical(program, error); !error)
            loaded = openbeside(file, why);
    }
    const auto door = loaded ? reinterpret_cast<const windowsentry* (*)()>(dlsym(loaded, "kelmora_windows")) : nullptr;
    if (!door) {
        std::fprintf(stderr, "kelmora: cannot load its windows: %s\n", loaded ? dlerror() : why.c_str());
        return nullptr;
    }
    return door();
}
