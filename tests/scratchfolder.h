// Kelmora tests: a fresh, empty folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

// Owns a randomly named folder under the system's temporary directory from construction to
// destruction; the static helpers read and write whole files as exact bytes and work on any path.
class scratchfolder {
public:
    scratchfolder()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("kelmora-test-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    // Removes everything, also what a test left in a folder it closed.
    ~scratchfolder()
    {
        // Passing an error code keeps these calls from reporting failures by exception, which
        // would end the program if one left a destructor.
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        // A folder is visited before its contents, so its rights are restored before the iterator
        // steps into it. Symbolic links are skipped, since changing rights would follow them out
        // of the scratch folder.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    scratchfolder(const scratchfolder&) = delete;
    scratchfolder& operator=(const scratchfolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

    static std::string contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};
