/*
 * Runs one scan from start to finish. It normalises the root, examines it with FileInfo, makes one
 * reader through the factory, and hands the root to a Walk, either on the calling thread or inside
 * LoopThreads. A DiskReadWatch widens those threads from cachedWalkingThreads to walkingThreads
 * when reads are seen waiting on the disk. One Ledger gathers the totals of every walking thread;
 * once the walk ends, they are packed into a ScanResult with the elapsed time and the name of the
 * reading method.
 */
#include "TandorScanner/DirectoryScanner.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <unordered_set>

#include "TandorCore/FileNode.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorScanner/BulkDirectoryReader.hpp"
#include "TandorScanner/DiskReadWatch.hpp"
#include "TandorScanner/FileInfo.hpp"
#include "TandorScanner/LoopThreads.hpp"
#include "TandorScanner/LstatDirectoryReader.hpp"
#include "TandorScanner/ScanError.hpp"
#include "TandorScanner/Walk.hpp"

namespace tandor {

std::unique_ptr<DirectoryReader> DirectoryScanner::standardReader(bool usesBulkAttributes) {
    if (usesBulkAttributes) {
        return std::make_unique<BulkDirectoryReader>();
    }
    return std::make_unique<LstatDirectoryReader>();
}

int DirectoryScanner::cachedWalkingThreads() {
    // hardware_concurrency returns 0 when the count is unknown, and the max keeps at least one
    // thread.
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

int DirectoryScanner::walkingThreads() {
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    // Worked values: 8 cores give 32, 2 cores give 8, 16 cores give 64 clamped to 32, and an
    // unknown count (0) is clamped up to 4.
    return std::clamp(4 * cores, 4, 32);
}

DirectoryScanner::DirectoryScanner(ScanOptions options, ReaderFactory makeReader)
    : options_(std::move(options)), makeReader_(std::move(makeReader)) {
    // A fresh set collapses paths that normalise alike, and the walk's exact-string lookups of
    // child paths then match.
    std::unordered_set<std::string> excluded;
    for (const auto& path : options_.excludedPaths) {
        excluded.insert(FileNode::normalize(path));
    }
    options_.excludedPaths = std::move(excluded);
}

ScanResult DirectoryScanner::scan(std::string_view root, const ProgressFunction& onProgress,
                                  std::stop_token stop) const {
    const auto start = std::chrono::steady_clock::now();
    const std::string path = FileNode::normalize(root);
    // The system would read the path only up to the NUL: another folder.
    const auto info = paths::holdsNul(path) ? std::nullopt : FileInfo::read(path);
    // A root that cannot be examined and a root holding a NUL both end here.
    if (!info) {
        throw ScanError::cannotRead(path);
    }
    // Made per scan, so scans running at once never share a reader.
    const std::unique_ptr<DirectoryReader> reader = makeReader_(options_.usesBulkAttributes);
    Ledger ledger;
    std::optional<LoopThreads> threads;
    // A file root, or parallelDepth 0 or less, runs without the thread pool, entirely on the
    // calling thread.
    if (info->isDirectory && options_.parallelDepth > 0) {
        threads.emplace(cachedWalkingThreads(), walkingThreads());
    }
    // Declared after threads, so it is destroyed first while the optional it captures still
    // exists; with no pool, the widening does nothing.
    DiskReadWatch diskReads([&threads] {
        if (threads) {
            threads->widen();
        }
    });
    Walk walk(options_, *reader, info->device, onProgress, stop, ledger, diskReads);
    FileNodePtr node;
    if (!info->isDirectory) {
        // A file root becomes a lone file node named by its last path component.
        node = walk.file(path, info->entryNamed(paths::lastComponent(path)));
    } else if (threads) {
        // The walk starts inside run, and node is filled through the reference capture.
        threads->run(
            [&] { node = walk.directory(path, info->modificationDate, info->accessDate, 0); });
    } else {
        node = walk.directory(path, info->modificationDate, info->accessDate, 0);
    }
    // Checked after the walk, so a tree cut short by the stop is never returned.
    if (stop.stop_requested()) {
        throw ScanError::cancelled(path);
    }
    Ledger::Totals totals = ledger.totals();
    // Threads record unreadable folders in whatever order they meet them; sorting makes the result
    // the same from run to run.
    std::sort(totals.inaccessible.begin(), totals.inaccessible.end());
    return ScanResult{
        .root = std::move(node),
        .inaccessiblePaths = std::move(totals.inaccessible),
        .skippedHardLinks = totals.skippedHardLinks,
        .dedupedClones = totals.dedupedClones,
        .dedupedCloneBytes = totals.dedupedCloneBytes,
        .duration = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        .method = options_.usesBulkAttributes ? "statx" : "lstat",
    };
}

ScanResult DirectoryScanner::scan(std::string_view root, const CountFunction& progress,
                                  std::stop_token stop) const {
    // An empty count callback leaves onProgress empty, so the walk skips reporting altogether; the
    // capture by reference holds because scan returns before progress goes away.
    ProgressFunction onProgress;
    if (progress) {
        onProgress = [&progress](const ScanProgress& report) {
            progress(report.currentPath, report.filesSeen);
        };
    }
    return scan(root, onProgress, std::move(stop));
}

}  // namespace tandor
