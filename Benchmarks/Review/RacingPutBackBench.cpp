// History Put Back while a second program makes files and folders at the very
// names the items go back to: how many of that program's items were replaced,
// and so lost. Counts, not times.
//
//   racing-put-back FOLDER [files] [--refuse-flag-and-links] [--save-into-names]
//
// FOLDER is where the home is made (on the disk to measure: a FUSE exFAT
// mount, an SMB share); default 300 files and a tenth as many folders, all
// committed to the home Trash and put back at once while the second program,
// a process of its own, makes a file ("theirs") or an empty folder at every
// other original name at some moment of that item's put-back. With --refuse-flag-and-links, renames
// go through calls that refuse RENAME_NOREPLACE and hard links, as such a disk does, so that any
// disk can play one. With --save-into-names, the second program saves into whatever file is at
// a file's name, as a program that opens without O_EXCL does, in two writes a moment apart: what
// it wrote is counted at the name, kept beside it whole or in part as the put-back said, or lost.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TandorCore/NoReplaceRename.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SystemTrasher.hpp"

namespace {

int refuseFlag(int, const char*, int, const char*) {
    errno = EINVAL;
    return -1;
}

int refuseLink(int, const char*, int, const char*) {
    errno = EPERM;
    return -1;
}

struct Target {
    std::string path;
    bool isFolder;
};

// Saves "theirs" into the file at path, made when nothing is there, in two
// writes apart by pause; its inode, or nothing when it could not.
std::optional<ino_t> saveInto(const char* path, std::chrono::duration<double> pause) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::nullopt;
    }
    bool isWritten = ::write(fd, "the", 3) == 3;
    std::this_thread::sleep_for(pause);
    isWritten = ::write(fd, "irs", 3) == 3 && isWritten;
    struct stat info {};
    const bool isSeen = ::fstat(fd, &info) == 0;
    ::close(fd);
    return isWritten && isSeen ? std::optional(info.st_ino) : std::nullopt;
}

// Makes the target's item: a file holding "theirs" or an empty folder; its
// inode, or nothing when the name was taken.
std::optional<ino_t> make(const Target& target, bool isSavingInto,
                          std::chrono::duration<double> pause) {
    const char* path = target.path.c_str();
    if (isSavingInto && !target.isFolder) {
        return saveInto(path, pause);
    }
    if (target.isFolder) {
        if (::mkdir(path, 0755) != 0) {
            return std::nullopt;
        }
    } else {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            return std::nullopt;
        }
        const bool isWritten = ::write(fd, "theirs", 6) == 6;
        ::close(fd);
        if (!isWritten) {
            return std::nullopt;
        }
    }
    struct stat info {};
    return ::lstat(path, &info) == 0 ? std::optional(info.st_ino) : std::nullopt;
}

bool exists(const Target& target) {
    struct stat info {};
    return ::lstat(target.path.c_str(), &info) == 0;
}

// The second program: follows the put-back, which goes in order, and makes
// its item at every other name once the put-back has brought back the item
// before it, after a random part of the time the put-back takes per item, so
// that it lands anywhere in that item's put-back. Once stopped, writes what it
// made to the report file.
[[noreturn]] void race(const std::vector<Target>& targets, bool isSavingInto, int stop,
                       const std::string& report) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::optional<ino_t>> made(targets.size());
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    auto perItem = std::chrono::duration<double>(0.001);
    auto lastReached = Clock::now();
    std::size_t next = 1;
    char signal = 0;
    while (::read(stop, &signal, 1) < 0 && errno == EAGAIN) {
        if (next >= targets.size() || !exists(targets[next - 1])) {
            continue;
        }
        // Two items, the one left to the put-back and the one raced for, since
        // the last time.
        const auto reached = Clock::now();
        if (next > 1) {
            perItem = (perItem * 3 + (reached - lastReached) / 2) / 4;
        }
        lastReached = reached;
        std::this_thread::sleep_for(std::uniform_real_distribution<double>(0, 1)(random) * perItem);
        made[next] = make(targets[next], isSavingInto,
                          std::uniform_real_distribution<double>(0, 1)(random) * perItem);
        next += 2;
    }
    std::ofstream out(report);
    for (std::size_t index = 0; index < targets.size(); ++index) {
        if (made[index]) {
            out << (targets[index].isFolder ? 'D' : 'F') << ' ' << *made[index] << ' '
                << targets[index].path << '\n';
        }
    }
    out.close();
    std::_Exit(0);
}

struct Tally {
    int made = 0;
    int replaced = 0;
};

// Where the saves into the names went.
struct Saves {
    int made = 0;
    int atTheName = 0;
    int keptWhole = 0;
    int keptInPart = 0;
    int shortSaidWhole = 0;
    int lost = 0;
};

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save into the name went there (the item's bytes gave way to it, or it
// took the name first), beside it where the put-back kept it, or nowhere.
void tallySave(const std::string& path, const tandor::RestoreResult& restored, Saves& saves) {
    ++saves.made;
    const std::string beside = path + " 2";
    if (contentsOf(path) != "mine") {
        ++saves.atTheName;
    } else if (contains(restored.keptInPart, beside)) {
        ++saves.keptInPart;
    } else if (contains(restored.keptFromOthers, beside)) {
        ++(contentsOf(beside) == "theirs" ? saves.keptWhole : saves.shortSaidWhole);
    } else {
        ++saves.lost;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: racing-put-back FOLDER [files] [--refuse-flag-and-links]\n");
        return 2;
    }
    int files = 300;
    bool isRefusing = false;
    bool isSavingInto = false;
    for (int index = 2; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--refuse-flag-and-links") {
            isRefusing = true;
        } else if (argument == "--save-into-names") {
            isSavingInto = true;
        } else {
            std::from_chars(argument.data(), argument.data() + argument.size(), files);
        }
    }
    namespace fs = std::filesystem;
    const std::string home = fs::path(argv[1]) / ("racing-home-" + std::to_string(::getpid()));
    fs::create_directories(home + "/items");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);

    std::vector<Target> targets;
    tandor::ReviewPile pile;
    for (int number = 0; number < files; ++number) {
        const bool isFolder = number % 10 == 9;
        Target target{home + "/items/item " + std::to_string(number), isFolder};
        if (isFolder) {
            fs::create_directories(target.path);
            std::ofstream(target.path + "/inside.txt") << "mine";
        } else {
            std::ofstream(target.path) << "mine";
        }
        pile.add({target.path, 4, std::nullopt});
        targets.push_back(std::move(target));
    }
    const auto history =
        std::make_shared<tandor::CleanupHistory>(tandor::CleanupHistory::defaultURL());
    const auto committed =
        tandor::ReviewCommitter(std::make_shared<tandor::SystemTrasher>(), history).commit(pile);
    std::vector<tandor::UUID> ids;
    for (const auto& record : committed.moved) {
        ids.push_back(record.id);
    }

    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0) {
        std::perror("racing-put-back: pipe");
        return 1;
    }
    const std::string report = home + "/racer-report";
    const pid_t racer = ::fork();
    if (racer == 0) {
        ::close(stop[1]);
        ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
        race(targets, isSavingInto, stop[0], report);
    }
    ::close(stop[0]);
    std::optional<tandor::RenameCallsOverride> seam;
    if (isRefusing) {
        seam.emplace(tandor::RenameCalls{&refuseFlag, &refuseLink});
    }
    const auto restored = history->restoreAll(ids);
    ::close(stop[1]);
    int status = 0;
    ::waitpid(racer, &status, 0);

    Tally fileTally;
    Tally folderTally;
    Saves saves;
    std::ifstream in(report);
    char kind = 0;
    ino_t inode = 0;
    std::string path;
    while (in >> kind >> inode && in.get() == ' ' && std::getline(in, path)) {
        struct stat now {};
        if (isSavingInto && kind == 'F') {
            tallySave(path, restored, saves);
            continue;
        }
        Tally& tally = kind == 'D' ? folderTally : fileTally;
        ++tally.made;
        if (::lstat(path.c_str(), &now) != 0 || now.st_ino != inode) {
            ++tally.replaced;
        }
    }
    std::printf("committed %zu of %d, put back %zu, refused %zu\n", committed.moved.size(), files,
                restored.restored.size(), restored.failed.size());
    std::printf("the other program's files: %d made, %d replaced\n", fileTally.made,
                fileTally.replaced);
    std::printf("the other program's folders: %d made, %d replaced\n", folderTally.made,
                folderTally.replaced);
    if (isSavingInto) {
        std::printf(
            "its saves into the names: %d made, %d at the name, %d kept whole, %d kept "
            "in part and said so, %d short yet said whole, %d lost\n",
            saves.made, saves.atTheName, saves.keptWhole, saves.keptInPart, saves.shortSaidWhole,
            saves.lost);
    }
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
