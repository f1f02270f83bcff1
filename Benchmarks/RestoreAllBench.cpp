// Times Restore All of the engine alone, with the bytes it writes, on a
// history that grows by one commit's worth of records each cycle: what the
// history's length costs a put-back.
//
//   restore-all-bench [files, default 5000] [cycles, default 3]
//
// One fresh home folder in $TMPDIR (default /tmp; a real disk, not tmpfs,
// or the syncs cost nothing) with HOME and XDG_DATA_HOME pointing into it.
// Each cycle writes the files, commits them to the real Trash through a real
// cleanup history, syncs, and times putting every record still away back
// through a history read afresh, as the History screen does. One line a
// cycle:
// restore-all-bench: cycle=<n> files=<n> records=<n> seconds=<s> written_mb=<MB>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The bytes this process has written so far.
long long bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") {
            return value;
        }
    }
    throw std::runtime_error("cannot read /proc/self/io");
}

void commitFiles(const std::string& home, int files) {
    ReviewPile pile;
    for (int i = 0; i < files; ++i) {
        const bench::SmallFile file = bench::writeSmallFile(home, i);
        pile.add(ReviewPile::Entry{file.path, file.size, "bench"});
    }
    const auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const CommitResult result =
        ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    if (static_cast<int>(result.moved.size()) != files || result.saveError) {
        throw std::runtime_error("the commit moved " + std::to_string(result.moved.size()) +
                                 " of " + std::to_string(files) + " files");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int files = 5000;
    int cycles = 3;
    if (argc > 3 || (argc > 1 && !bench::parseCount(argv[1], files)) ||
        (argc > 2 && !bench::parseCount(argv[2], cycles))) {
        std::fprintf(stderr, "usage: restore-all-bench [files] [cycles]\n");
        return 2;
    }
    try {
        const std::string home = bench::makeTrashHome("tandor-restore-all-bench");
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            commitFiles(home, files);
            ::sync();

            const long long before = bytesWritten();
            const auto start = std::chrono::steady_clock::now();
            CleanupHistory history(CleanupHistory::defaultURL());
            std::vector<UUID> away;
            for (const auto& record : history.records()) {
                if (!record.restored) {
                    away.push_back(record.id);
                }
            }
            const RestoreResult result = history.restoreAll(away);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double megabytes = static_cast<double>(bytesWritten() - before) / 1e6;

            if (static_cast<int>(result.restored.size()) != files || !result.failed.empty() ||
                result.saveError) {
                throw std::runtime_error("Restore All put back " +
                                         std::to_string(result.restored.size()) + " of " +
                                         std::to_string(files) + " files");
            }
            std::printf(
                "restore-all-bench: cycle=%d files=%d records=%zu seconds=%.3f written_mb=%.1f\n",
                cycle, files, history.records().size(), seconds, megabytes);
            std::fflush(stdout);
        }
        std::filesystem::remove_all(home);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "restore-all-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
