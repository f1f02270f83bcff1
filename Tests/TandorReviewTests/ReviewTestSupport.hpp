#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TandorCore/Date.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Unprivileged.hpp"

// Small file helpers shared by the review engine's tests.
namespace tandor::testing {

// Calls of a disk that refuses RENAME_NOREPLACE, and of one that refuses hard
// links, for a RenameCallsOverride.
inline int refuseFlag(int, const char*, int, const char*) {
    errno = EINVAL;
    return -1;
}

inline int refuseLink(int, const char*, int, const char*) {
    errno = EPERM;
    return -1;
}

// A fixed moment for records whose date does not matter.
inline const Date someDay{std::chrono::seconds{1'750'000'000}};

// The text with control and non-ASCII bytes written as \xNN, fit for a test name.
inline std::string printable(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte >= 0x7F) {
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 0x0F];
        } else {
            shown += character;
        }
    }
    return shown;
}

// A folder of its own on /dev/shm, a memory file system and so another device
// than the temporary folder; empty when /dev/shm is not there.
class OtherDeviceFolder {
  public:
    OtherDeviceFolder() {
        std::string pattern = "/dev/shm/tandor-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    OtherDeviceFolder(const OtherDeviceFolder&) = delete;
    OtherDeviceFolder& operator=(const OtherDeviceFolder&) = delete;
    ~OtherDeviceFolder() {
        if (path_.empty()) {
            return;
        }
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(path_, ignored);
    }

    bool isOnAnotherDeviceThan(const std::string& other) const {
        struct stat mine {};
        struct stat theirs {};
        return !path_.empty() && ::stat(path_.c_str(), &mine) == 0 &&
               ::stat(other.c_str(), &theirs) == 0 && mine.st_dev != theirs.st_dev;
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  private:
    std::string path_;
};

// A fixture home on the temporary folder's disk and a folder on another disk;
// the test is skipped where /dev/shm is not another disk.
template <class Base = ::testing::Test>
class OnTwoDisks : public Base {
  protected:
    void SetUp() override {
        if (!other.isOnAnotherDeviceThan(home.path())) {
            GTEST_SKIP() << "/dev/shm is not another device than the temporary folder here";
        }
    }

    const FixtureHome home;
    const OtherDeviceFolder other;
};

// Gives the file at to the access and modification times of the file at from,
// as a copy keeps them.
inline void copyDates(const std::string& from, const std::string& to) {
    struct stat info {};
    ASSERT_EQ(::stat(from.c_str(), &info), 0) << from;
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, to.c_str(), times, 0), 0) << to;
}

// Makes path and everything in it the unprivileged user's, when running as root.
inline void handToUnprivileged(const std::string& path) {
    if (::getuid() != 0) {
        return;
    }
    std::vector<std::string> all{path};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        all.push_back(entry.path());
    }
    for (const auto& each : all) {
        if (::lchown(each.c_str(), unprivilegedID, unprivilegedID) != 0) {
            throw std::filesystem::filesystem_error(
                "cannot hand over", each, std::error_code(errno, std::generic_category()));
        }
    }
}

// The entries below folder whose names only this program gives, at any depth.
inline std::vector<std::string> privateEntriesIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing)) {
        if (entry.path().filename().string().starts_with(".tandor-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The paths one to a line, for comparing a list that comes back as text.
inline std::string lines(const std::vector<std::string>& paths) {
    std::string joined;
    for (const auto& path : paths) {
        joined += (joined.empty() ? "" : "\n") + path;
    }
    return joined;
}

// The seed of a kill test's random moments: TANDOR_KILL_SEED when set, so
// that a failure can be repeated, else a fresh one.
inline unsigned killSeed() {
    const char* given = std::getenv("TANDOR_KILL_SEED");
    return given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                            : std::random_device{}();
}

// A kill test's home goes on a tmpfs when there is one: the kills then fall
// all over the work instead of mostly into waits for the disk (a kill keeps
// what the page cache holds either way), and the test stays quick.
inline std::optional<std::string> memoryFolder() {
    struct statfs info {};
    if (::statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC) {
        return "/dev/shm";
    }
    return std::nullopt;
}

// What a kill test starts with, before it makes its home: the random source
// of its kill moments, seeded as the output says, and the temporary folder on
// the memory folder while it lives.
class KillTestSetting {
  public:
    KillTestSetting() : random(printedSeed()) {
        if (const auto folder = memoryFolder()) {
            temporaryFolder_.set("TMPDIR", folder);
        }
    }

    std::mt19937 random;

  private:
    static unsigned printedSeed() {
        const unsigned seed = killSeed();
        std::printf("kill moments drawn with seed %u (set TANDOR_KILL_SEED to repeat them)\n",
                    seed);
        return seed;
    }

    EnvironmentOverride temporaryFolder_;
};

// Runs work in a child process from a fresh start: once to its end, judged by
// judgeWhole, to time it, then kills times, each at a random moment within
// that time, judged by judgeKilled after each.
inline void killAtRandomMoments(std::mt19937& random, int kills,
                                const std::function<void()>& freshStart,
                                const std::function<void()>& work,
                                const std::function<void()>& judgeWhole,
                                const std::function<void()>& judgeKilled) {
    const auto startWork = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                work();
            } catch (...) {
                std::_Exit(1);
            }
            std::_Exit(0);
        }
        return child;
    };
    freshStart();
    const auto start = std::chrono::steady_clock::now();
    const pid_t uncut = startWork();
    ASSERT_EQ(::waitpid(uncut, nullptr, 0), uncut);
    const std::chrono::duration<double> span = std::chrono::steady_clock::now() - start;
    judgeWhole();

    std::uniform_real_distribution<double> moment(0, span.count());
    for (int kill = 0; kill < kills; ++kill) {
        freshStart();
        const std::chrono::duration<double> delay(moment(random));
        const pid_t child = startWork();
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " s of " +
                     std::to_string(span.count()) + " s");
        judgeKilled();
    }
}

// Keeps the test on the processor it runs on while it lives, so that a child
// it starts at idle priority runs only when the test waits.
class OneProcessor {
  public:
    OneProcessor() {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<std::size_t>(::sched_getcpu()), &one);
        isKept_ = ::sched_getaffinity(0, sizeof before_, &before_) == 0 &&
                  ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    ~OneProcessor() {
        if (isKept_) {
            ::sched_setaffinity(0, sizeof before_, &before_);
        }
    }

    bool isKept() const { return isKept_; }

  private:
    cpu_set_t before_{};
    bool isKept_ = false;
};

// Runs work in a child process at idle priority and kills it as soon as an
// entry whose name starts with prefix is renamed into folder: kept on the
// test's one processor (OneProcessor), the child stops when the watcher,
// woken by the rename, runs. Returns whether the kill fell at that moment;
// false when the work ended without such a rename.
inline bool killWhenRenamedInto(const std::string& folder, const std::string& prefix,
                                const std::function<void()>& work) {
    const FileDescriptor watch(::inotify_init1(IN_CLOEXEC));
    if (::inotify_add_watch(watch.get(), folder.c_str(), IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "cannot watch " << folder;
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const sched_param idle{};
        ::sched_setscheduler(0, SCHED_IDLE, &idle);
        work();
        std::_Exit(0);
    }
    const FileDescriptor exited(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
    bool isRenamed = false;
    while (!isRenamed && exited.get() >= 0) {
        pollfd waits[2] = {{watch.get(), POLLIN, 0}, {exited.get(), POLLIN, 0}};
        if (::poll(waits, 2, -1) <= 0 || (waits[0].revents & POLLIN) == 0) {
            break;
        }
        alignas(inotify_event) char events[4096];
        const ssize_t length = ::read(watch.get(), events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            isRenamed =
                isRenamed || (event->len > 0 && std::string(event->name).starts_with(prefix));
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return isRenamed;
}

}  // namespace tandor::testing
