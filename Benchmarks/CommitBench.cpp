// Times one commit of a review pile of small files through the real Trash and
// a real cleanup history: what a user waits for after pressing the button.
//
//   commit-bench [files, default 3000] [runs, default 5]
//
// Each run builds a fresh home folder in $TMPDIR (default /tmp; it should lie
// on a real disk, not on tmpfs, or the syncs cost nothing), points HOME and
// XDG_DATA_HOME into it, writes the files, syncs, and times only the commit.
// Right before each commit, `gio trash` (the desktop's own Trash, which syncs
// nothing) moves an identical tree of files in a home of its own, so that
// both are timed under the same load. The last two lines are:
// commit-bench: files=<n> runs=<n> median=<s> per_item_ms=<ms>
// commit-bench gio: files=<n> runs=<n> gio_median=<s> ratio=<commit/gio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TrashBenchSupport.hpp"

namespace {

using namespace tandor;

// A pile of the run's small files.
ReviewPile makePile(const std::string& home, int files) {
    ReviewPile pile;
    for (int i = 0; i < files; ++i) {
        const bench::SmallFile file = bench::writeSmallFile(home, i);
        pile.add(ReviewPile::Entry{file.path, file.size, "bench"});
    }
    return pile;
}

double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Moves the files to the Trash with one `gio trash`; its seconds.
double timedGioTrash(int files) {
    const std::string home = bench::makeTrashHome("tandor-gio-trash-bench");
    std::vector<std::string> arguments{"gio", "trash", "--"};
    for (int i = 0; i < files; ++i) {
        arguments.push_back(bench::writeSmallFile(home, i).path);
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ::sync();

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    if (::posix_spawnp(&child, "gio", nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("gio trash failed; it comes with libglib2.0-bin");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(home);
    return seconds;
}

std::vector<double> gioSeconds;
std::vector<double> commitSeconds;

double timedCommit(int files) {
    gioSeconds.push_back(timedGioTrash(files));
    const std::string home = bench::makeTrashHome("tandor-commit-bench");
    ReviewPile pile = makePile(home, files);
    ::sync();

    const auto start = std::chrono::steady_clock::now();
    const auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const CommitResult result =
        ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::filesystem::remove_all(home);
    if (static_cast<int>(result.moved.size()) != files || result.saveError) {
        throw std::runtime_error("the commit moved " + std::to_string(result.moved.size()) +
                                 " of " + std::to_string(files) + " files" +
                                 (result.saveError ? "; " + *result.saveError : ""));
    }
    std::printf("gio trash: %.3f s\n", gioSeconds.back());
    commitSeconds.push_back(seconds);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::runFileCountBench("commit-bench", argc, argv, 3000, 5, timedCommit);
    if (status == 0) {
        std::printf("commit-bench gio: files=%s runs=%zu gio_median=%.3f ratio=%.2f\n",
                    argc > 1 ? argv[1] : "3000", gioSeconds.size(), median(gioSeconds),
                    median(commitSeconds) / median(gioSeconds));
    }
    return status;
}
