// Kelmora tests: a file mounted over another, which no rename may replace, to
// make the last step of a save fail. Needs root on Linux; elsewhere it is
// never mounted.
#pragma once

#include <filesystem>
#include <string>

class bindmount {
public:
    // Mounts the existing file `source` over the existing file `onto`.
    bindmount(const std::filesystem::path& source, std::filesystem::path onto);
    ~bindmount();
    bindmount(const bindmount&) = delete;
    bindmount& operator=(const bindmount&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted, for the test's message.
    const std::string& why() const { return why_; }

private:
    std::filesystem::path onto_;
    std::string why_;
    bool mounted_ = false;
};
