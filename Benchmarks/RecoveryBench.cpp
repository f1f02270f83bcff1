// Times the start-up recovery of a commit whose "moved" lines were lost (a
// power cut before they reached the disk): every planned item lies in the
// Trash and is found again by its identity alone.
//
//   recovery-bench [files, default 16000] [runs, default 1]
//
// Each run builds a fresh home folder in $TMPDIR (default /tmp), points HOME
// and XDG_DATA_HOME into it, writes the files, plans them in the history's
// journal, moves them to the Trash without noting where they went, and times
// only the recovery. The last line is:
// recovery-bench: files=<n> runs=<n> median=<s> per_item_ms=<ms>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TrashBenchSupport.hpp"

namespace {

using namespace tandor;

// The run's small files, planned in the journal with their identities.
std::vector<HistoryJournal::Planned> makeFiles(const std::string& home, int files) {
    std::vector<HistoryJournal::Planned> planned;
    for (int i = 0; i < files; ++i) {
        const bench::SmallFile file = bench::writeSmallFile(home, i);
        planned.push_back(
            {HistoryRecord(file.path, "", file.size, "bench", std::chrono::system_clock::now()),
             FileIdentity::of(file.path)});
    }
    return planned;
}

// A commit cut short after every move and before any moved line was written.
void leaveLostCommit(const std::vector<HistoryJournal::Planned>& planned) {
    const SystemTrasher trasher;
    HistoryJournal journal(CleanupHistory(CleanupHistory::defaultURL()), trasher);
    journal.plan(planned);
    for (const auto& entry : planned) {
        trasher.trash(entry.record.originalPath);
    }
}

double timedRecovery(int files) {
    const std::string home = bench::makeTrashHome("tandor-recovery-bench");
    leaveLostCommit(makeFiles(home, files));
    ::sync();

    const auto start = std::chrono::steady_clock::now();
    HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::size_t recovered = CleanupHistory(CleanupHistory::defaultURL()).records().size();
    std::filesystem::remove_all(home);
    if (static_cast<int>(recovered) != files) {
        throw std::runtime_error("the recovery found " + std::to_string(recovered) + " of " +
                                 std::to_string(files) + " files");
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runFileCountBench("recovery-bench", argc, argv, 16000, 1, timedRecovery);
}
