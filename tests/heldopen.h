// Kelmora tests: a file another program holds open and shares for reading only,
// as an editor may on Windows, where no save can then replace or write it.
// Only where unmet(need::sharelocks) is empty.
#pragma once

#include <filesystem>

class heldopen {
public:
    explicit heldopen(const std::filesystem::path& file);
    ~heldopen();
    heldopen(const heldopen&) = delete;
    heldopen& operator=(const heldopen&) = delete;

private:
    void* handle_ = nullptr;
};
