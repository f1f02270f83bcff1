// Times one commit of a review pile of small files through the real Trash and
// a real cleanup history: what a user waits for after pressing the button.
//
//   commit-bench [files, default 3000] [runs, default 5]
//
// Each run builds a fresh home folder in $TMPDIR (default /tmp; it should lie
// on a real disk, not on tmpfs, or the syncs cost nothing), points HOME and
// XDG_DATA_HOME into it, writes the files, syncs, and times only the commit.
// The last line is:
// commit-bench: files=<n> runs=<n> median=<s> per_item_ms=<ms>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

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

double timedCommit(int files) {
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
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runFileCountBench("commit-bench", argc, argv, 3000, 5, timedCommit);
}
