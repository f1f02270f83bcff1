#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "ReviewTestSupport.hpp"
#include "TandorCore/NoReplaceRename.hpp"

namespace tandor::testing {

// Another program that makes an item at each watched path the moment a move
// reaches for that path: the rename calls of the disk, played through the
// seam, arm it when they link or rename to a watched path, and a rename then
// waits until the racer has made its item, as a disk's rename waits for its
// lock: so the race is lost the same way on a busy machine as on a quiet one. The racer makes a
// file holding "theirs", or an empty folder; where a folder already stands it puts its file into
// it. The calls are the system's own, or refuse the flag and hard links as SMB without unix
// extensions and FUSE exFAT do.
class NameRacer {
  public:
    enum class Disk { asItIs, refusingFlagAndLinks };
    enum class Makes { file, folder };

    NameRacer(Disk disk, const std::map<std::string, Makes>& watched)
        : seam_({disk == Disk::asItIs ? RenameCalls::system().renameNoReplace : &refuseFlag,
                 disk == Disk::asItIs ? &armAndLink : &armAndRefuseLink, &rename}) {
        const std::lock_guard lock(mutex_);
        watched_ = watched;
        current_ = this;
    }
    NameRacer(const NameRacer&) = delete;
    NameRacer& operator=(const NameRacer&) = delete;
    ~NameRacer() {
        {
            const std::lock_guard lock(mutex_);
            isStopping_ = true;
            current_ = nullptr;
        }
        woken_.notify_all();
        thread_.join();
    }

    // What the racer made, each path with the identity of its item: a file
    // "theirs" or a folder; for a folder that stood there, its file inside.
    std::map<std::string, ino_t> made() const {
        const std::lock_guard lock(mutex_);
        return made_;
    }

    // How many of the items made are no longer at their path as made.
    int replaced() const {
        int count = 0;
        for (const auto& [path, identity] : made()) {
            struct stat now {};
            if (::lstat(path.c_str(), &now) != 0 || now.st_ino != identity) {
                ++count;
            }
        }
        return count;
    }

  private:
    static int armAndRefuseLink(int, const char*, int toFolder, const char* to) {
        arm(toFolder, to);
        errno = EPERM;
        return -1;
    }

    static int armAndLink(int fromFolder, const char* from, int toFolder, const char* to) {
        arm(toFolder, to);
        return RenameCalls::system().link(fromFolder, from, toFolder, to);
    }

    static int rename(int fromFolder, const char* from, int toFolder, const char* to) {
        if (arm(toFolder, to)) {
            awaitRaced(to);
        }
        return ::renameat(fromFolder, from, toFolder, to);
    }

    // Sets the racer on to when it is watched and not raced for yet.
    static bool arm(int toFolder, const char* to) {
        const std::lock_guard lock(mutex_);
        if (current_ == nullptr || toFolder != AT_FDCWD || !current_->watched_.contains(to) ||
            current_->raced_.contains(to)) {
            return false;
        }
        current_->raced_.insert(to);
        current_->armed_.emplace_back(to);
        woken_.notify_all();
        return true;
    }

    // Waits until the racer has made its item at path, or has gone.
    static void awaitRaced(const std::string& path) {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [&] { return current_ == nullptr || current_->handled_.contains(path); });
    }

    void race() {
        std::unique_lock lock(mutex_);
        for (;;) {
            woken_.wait(lock, [&] { return isStopping_ || !armed_.empty(); });
            if (armed_.empty()) {
                return;
            }
            const std::string path = armed_.front();
            armed_.pop_front();
            const Makes makes = watched_.at(path);
            lock.unlock();
            const auto item = makeAt(path, makes);
            lock.lock();
            if (item) {
                made_.insert(*item);
            }
            handled_.insert(path);
            woken_.notify_all();
        }
    }

    static std::optional<std::pair<std::string, ino_t>> makeAt(const std::string& path,
                                                               Makes makes) {
        if (makes == Makes::file) {
            return makeFile(path);
        }
        if (::mkdir(path.c_str(), 0755) == 0) {
            return identity(path);
        }
        // A folder stands there: its file goes inside.
        return errno == EEXIST ? makeFile(path + "/theirs") : std::nullopt;
    }

    static std::optional<std::pair<std::string, ino_t>> makeFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            return std::nullopt;
        }
        const bool isWritten = ::write(fd, "theirs", 6) == 6;
        ::close(fd);
        return isWritten ? identity(path) : std::nullopt;
    }

    static std::optional<std::pair<std::string, ino_t>> identity(const std::string& path) {
        struct stat made {};
        if (::lstat(path.c_str(), &made) != 0) {
            return std::nullopt;
        }
        return std::pair{path, made.st_ino};
    }

    static inline std::mutex mutex_;
    static inline std::condition_variable woken_;
    static inline NameRacer* current_ = nullptr;

    RenameCallsOverride seam_;
    std::map<std::string, Makes> watched_;
    std::set<std::string> raced_;
    std::deque<std::string> armed_;
    std::set<std::string> handled_;
    std::map<std::string, ino_t> made_;
    bool isStopping_ = false;
    std::thread thread_{[this] { race(); }};
};

}  // namespace tandor::testing
