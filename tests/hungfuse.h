// Kelmora tests: a FUSE volume that never answers, mounted by the test itself (Linux, as root).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <atomic>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A FUSE volume whose daemon never answers, as a hung sshfs or gvfs daemon would: the
// kernel holds every request for it until the daemon answers. Closing the device is the
// daemon going away: waiting requests and later ones fail with "not connected". Should the
// program wait for the volume after all, a watchdog closes the device after a while, so the
// test fails instead of hanging.
class hungfuse {
public:
    explicit hungfuse(const std::filesystem::path& at)
        : at_(at)
    {
        std::filesystem::create_directories(at);
        device_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
        // A container may leave the device out of its /dev: a node of this test's own, on the
        // private /run, stands in.
        if (device_ < 0 && errno == ENOENT && mknod("/run/fuse", S_IFCHR | 0600, makedev(10, 229)) == 0)
            device_ = open("/run/fuse", O_RDWR | O_CLOEXEC);
        if (device_ < 0) {
            why_ = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
            return;
        }
        const std::string options = "fd=" + std::to_string(device_) + ",rootmode=40000,user_id=0,group_id=0";
        mounted_ = mount("kelmora", at.c_str(), "fuse.kelmora", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_) {
            why_ = std::string("cannot mount FUSE: ") + std::strerror(errno);
            return;
        }
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(20), [this] { return ended_; }))
                closedevice();
        });
    }
    ~hungfuse()
    {
        if (watchdog_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                ended_ = true;
            }
            done_.notify_one();
            watchdog_.join();
        }
        closedevice();
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
    }
    hungfuse(const hungfuse&) = delete;
    hungfuse& operator=(const hungfuse&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // The daemon goes away.
    void end()
    {
        const std::lock_guard lock(mutex_);
        closedevice();
    }
    // Makes the volume's root the working folder, as a user went there while its daemon still
    // answered: the daemon answers what that takes (the start of the connection, and a check
    // of access that it declines, which the kernel then stops asking for), and nothing after.
    bool enter()
    {
        std::atomic<bool> entered = false;
        std::thread answering([this, &entered] {
            std::vector<char> request(FUSE_MIN_READ_BUFFER + 65536);
            for (bool access = false; !access;) {
                pollfd ready{device_, POLLIN, 0};
                if (poll(&ready, 1, 100) <= 0) {
                    if (entered)
                        return;
                    continue;
                }
                const ssize_t size = read(device_, request.data(), request.size());
                if (size < static_cast<ssize_t>(sizeof(fuse_in_header)))
                    return;
                fuse_in_header in{};
                std::memcpy(&in, request.data(), sizeof in);
                fuse_out_header out{sizeof(fuse_out_header), 0, in.unique};
                fuse_init_out init{};
                if (in.opcode == FUSE_INIT) {
                    init.major = FUSE_KERNEL_VERSION;
                    init.minor = FUSE_KERNEL_MINOR_VERSION;
                    init.max_write = 4096;
                    init.time_gran = 1;
                    out.len += sizeof init;
                } else {
                    out.error = -ENOSYS;
                    access = in.opcode == FUSE_ACCESS;
                }
                std::vector<char> reply(reinterpret_cast<const char*>(&out), reinterpret_cast<const char*>(&out + 1));
                if (in.opcode == FUSE_INIT)
                    reply.insert(
                        reply.end(), reinterpret_cast<const char*>(&init), reinterpret_cast<const char*>(&init + 1));
                if (write(device_, reply.data(), reply.size()) < 0)
                    return;
            }
        });
        const bool done = chdir(at_.c_str()) == 0;
        entered = true;
        answering.join();
        return done;
    }
    // True while nobody has answered for the volume.
    bool hung()
    {
        const std::lock_guard lock(mutex_);
        return device_ >= 0;
    }

private:
    void closedevice()
    {
        if (device_ >= 0)
            close(device_);
        device_ = -1;
    }

    std::filesystem::path at_;
    std::string why_;
    bool mounted_ = false;
    int device_ = -1;
    std::mutex mutex_;
    std::condition_variable done_;
    bool ended_ = false;
    std::thread watchdog_;
};
