// Times one commit of a review pile of small files through the real Trash and
// a real cleanup history: what a user waits for after pressing the button.
//
//   commit-bench [files, default 3000] [runs, default 5]
//
// Each run builds a fresh home folder in $TMPDIR (default /tmp; it should lie
// on a real disk, not on tmpfs, or the syncs cost nothing), points HOME and
// XDG_DATA_HOME into it, writes the files, syncs, and times only the commit.
// Right before each commit, `gio trash` (the desktop's own Trash, which syncs
// nothing) moves an identical tree of files in a home of its own, the way it
// moves many files fastest: 500 to a process, one process after the other (a
// single process given thousands takes two to five times as long). So both are
// timed under the same load.
//
// After the timed runs, when strace is on PATH, one more commit and one more
// gio pass each run under `strace -f -c` in a process of this program that
// does only that (its start-up, some hundred calls, counts too), and their
// system calls per item are printed beside the times. The last three lines are:
// commit-bench: files=<n> runs=<n> median=<s> per_item_ms=<ms>
// commit-bench gio: files=<n> runs=<n> batch=500 gio_median=<s> ratio=<commit/gio>
// commit-bench calls: files=<n> commit_per_item=<calls> gio_per_item=<calls>
// where the calls read "none" without strace.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TrashBenchSupport.hpp"

namespace {

using namespace tandor;

constexpr std::size_t gioBatch = 500;

// The modes this program runs itself in under strace: one commit, or one gio
// pass, of the files already written in $HOME.
constexpr std::string_view commitOnly = "--commit-only";
constexpr std::string_view gioOnly = "--gio-only";

void writeFiles(const std::string& home, int files) {
    for (int i = 0; i < files; ++i) {
        bench::writeSmallFile(home, i);
    }
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        throw std::runtime_error("HOME is not set");
    }
    return home;
}

double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Runs the program to its end; what fails unless it exits with 0.
void run(std::vector<std::string> arguments, const std::string& failure) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(failure);
    }
}

// Moves the run's files in home to the Trash with `gio trash`, gioBatch to a
// process, one process after the other.
void gioTrashInBatches(const std::string& home, int files) {
    for (int start = 0; start < files; start += static_cast<int>(gioBatch)) {
        std::vector<std::string> arguments{"gio", "trash", "--"};
        for (int i = start; i < std::min(files, start + static_cast<int>(gioBatch)); ++i) {
            arguments.push_back(bench::smallFileAt(home, i).path);
        }
        run(std::move(arguments), "gio trash failed; it comes with libglib2.0-bin");
    }
}

double timedGioTrash(int files) {
    const std::string home = bench::makeTrashHome("tandor-gio-trash-bench");
    writeFiles(home, files);
    ::sync();

    const auto start = std::chrono::steady_clock::now();
    gioTrashInBatches(home, files);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(home);
    return seconds;
}

// Commits the run's files in home; throws unless every one moved and the
// history was saved.
void commit(const std::string& home, int files) {
    ReviewPile pile;
    for (int i = 0; i < files; ++i) {
        const bench::SmallFile file = bench::smallFileAt(home, i);
        pile.add(ReviewPile::Entry{file.path, file.size, "bench"});
    }
    const auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const CommitResult result =
        ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    if (static_cast<int>(result.moved.size()) != files || result.saveError) {
        throw std::runtime_error("the commit moved " + std::to_string(result.moved.size()) +
                                 " of " + std::to_string(files) + " files" +
                                 (result.saveError ? "; " + *result.saveError : ""));
    }
}

std::vector<double> gioSeconds;
std::vector<double> commitSeconds;

double timedCommit(int files) {
    gioSeconds.push_back(timedGioTrash(files));
    const std::string home = bench::makeTrashHome("tandor-commit-bench");
    writeFiles(home, files);
    ::sync();

    const auto start = std::chrono::steady_clock::now();
    commit(home, files);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(home);
    std::printf("gio trash in batches of %zu: %.3f s\n", gioBatch, gioSeconds.back());
    commitSeconds.push_back(seconds);
    return seconds;
}

// The system calls strace counted, all of them and the busiest few by name.
struct Calls {
    long total = 0;
    std::vector<std::pair<std::string, long>> busiest;
};

// Reads the table of `strace -c`: "% time  seconds  usecs/call  calls
// [errors]  syscall" rows, and a last row named "total".
Calls readCallTable(const std::string& path) {
    std::ifstream table(path);
    Calls calls;
    for (std::string row; std::getline(table, row);) {
        std::istringstream fields(row);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (words.size() < 5 || words[3].find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const long count = std::stol(words[3]);
        if (words.back() == "total") {
            calls.total = count;
        } else {
            calls.busiest.emplace_back(words.back(), count);
        }
    }
    std::sort(calls.busiest.begin(), calls.busiest.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    calls.busiest.resize(std::min<std::size_t>(calls.busiest.size(), 4));
    return calls;
}

bool hasStrace() {
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

std::string ownProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// The system calls of this program run in mode under `strace -f -c`, on the
// run's files written in a fresh home.
Calls countedCalls(std::string_view mode, int files) {
    const std::string home = bench::makeTrashHome("tandor-commit-bench-calls");
    writeFiles(home, files);
    ::sync();
    const std::string table = home + "/calls.txt";
    run({"strace", "-f", "-c", "-o", table, "--", ownProgram(), std::string(mode),
         std::to_string(files)},
        "strace " + std::string(mode) + " failed");
    Calls calls = readCallTable(table);
    std::filesystem::remove_all(home);
    return calls;
}

std::string perItem(const Calls& calls, int files) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(calls.total) / files);
    std::string line = text;
    for (std::size_t i = 0; i < calls.busiest.size(); ++i) {
        std::snprintf(text, sizeof text, "%s%s %.1f", i == 0 ? " (" : ", ",
                      calls.busiest[i].first.c_str(),
                      static_cast<double>(calls.busiest[i].second) / files);
        line += text;
    }
    return calls.busiest.empty() ? line : line + ")";
}

void printCalls(int files) {
    if (!hasStrace()) {
        std::printf("strace not found (Debian package strace): system calls not counted\n");
        std::printf("commit-bench calls: files=%d commit_per_item=none gio_per_item=none\n", files);
        return;
    }
    const Calls commitCalls = countedCalls(commitOnly, files);
    const Calls gioCalls = countedCalls(gioOnly, files);
    std::printf("system calls per item: commit %s\n", perItem(commitCalls, files).c_str());
    std::printf("system calls per item: gio trash %s\n", perItem(gioCalls, files).c_str());
    std::printf("commit-bench calls: files=%d commit_per_item=%.1f gio_per_item=%.1f\n", files,
                static_cast<double>(commitCalls.total) / files,
                static_cast<double>(gioCalls.total) / files);
}

// One commit or one gio pass of the files already in $HOME, counted by the
// strace this program started it under.
int runCounted(std::string_view mode, const char* count) {
    int files = 0;
    if (!bench::parseCount(count, files)) {
        std::fprintf(stderr, "commit-bench: %s wants a number of files\n", mode.data());
        return 2;
    }
    try {
        if (mode == commitOnly) {
            commit(homeFolder(), files);
        } else {
            gioTrashInBatches(homeFolder(), files);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "commit-bench %s: %s\n", mode.data(), error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (argv[1] == commitOnly || argv[1] == gioOnly)) {
        return runCounted(argv[1], argv[2]);
    }
    const int status = bench::runFileCountBench("commit-bench", argc, argv, 3000, 5, timedCommit);
    if (status != 0) {
        return status;
    }
    const int files = argc > 1 ? std::stoi(argv[1]) : 3000;
    std::printf("commit-bench gio: files=%d runs=%zu batch=%zu gio_median=%.3f ratio=%.2f\n", files,
                gioSeconds.size(), gioBatch, median(gioSeconds),
                median(commitSeconds) / median(gioSeconds));
    try {
        printCalls(files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "commit-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
