/*
 * Searches for look-alike photos in two stages. The tree overload gathers candidate paths from
 * plain file nodes and from folders that fold noted files, then passes them to the path overload.
 * The path overload analyses them in parallel batches and groups the results. Outcomes go into a
 * mutex-guarded Results object indexed by candidate position, so grouping sees photos in candidate
 * order whichever thread finished first. Groups come from SimilarityGrouper over capture dates and
 * feature-print distances, then are sorted by reclaimable bytes. Cancellation is checked between
 * batches and before each photo, and a stop drops every partial result.
 */
#include "TandorDuplicates/SimilarPhotoFinder.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "TandorDuplicates/CancellationError.hpp"
#include "TandorDuplicates/FoldedPhotos.hpp"
#include "TandorDuplicates/PhotoFiles.hpp"
#include "TandorDuplicates/SimilarityGrouper.hpp"
#include "TandorDuplicates/VipsSupport.hpp"
#include "TandorScanner/FileID.hpp"
#include "TandorScanner/ParallelLoop.hpp"

namespace tandor {
namespace {

// Each batch is one parallelFor call, and progress and the batch-level cancellation check happen
// only between batches.
constexpr std::size_t batchSize = 64;

// The outcomes of one search, filled from the analysis threads: slot i holds
// the analysis of candidate i; failed paths arrive in completion order.
class Results {
  public:
    // One empty slot per candidate, so store can write by index from any thread without changing
    // the order.
    explicit Results(std::size_t count) : analyzed_(count) {}

    void store(std::optional<SimilarPhotoFinder::Analyzed> outcome, std::size_t index,
               const std::string& path) {
        // The lock covers the appends to unreadable_, which would race between threads, as well as
        // the slot writes.
        const std::lock_guard lock(mutex_);
        if (outcome) {
            analyzed_[index] = std::move(outcome);
        } else {
            // An empty outcome means analyze_ threw; paths land here in completion order and are
            // sorted by unreadable().
            unreadable_.push_back(path);
        }
    }

    // The analysed photos in candidate order. Read only after every analysis
    // has finished.
    std::vector<SimilarPhotoFinder::Analyzed> analyzed() {
        std::vector<SimilarPhotoFinder::Analyzed> present;
        for (auto& slot : analyzed_) {
            if (slot) {
                // Moves out of the slots, so only the first call returns the photos.
                present.push_back(std::move(*slot));
            }
        }
        return present;
    }

    std::vector<std::string> unreadable() {
        // Sorting removes the dependence on thread timing and gives the ascending order the report
        // promises.
        std::sort(unreadable_.begin(), unreadable_.end());
        // Leaves the member moved-from, so it is meant to be called once.
        return std::move(unreadable_);
    }

  private:
    std::mutex mutex_;
    std::vector<std::optional<SimilarPhotoFinder::Analyzed>> analyzed_;
    std::vector<std::string> unreadable_;
};

// The grouper's indices are positions in analyzed, so dates and the distance callback must index
// this same vector.
std::vector<SimilarPhotoGroup> groupsOf(const std::vector<SimilarPhotoFinder::Analyzed>& analyzed,
                                        const SimilarPhotoFinder::Options& options) {
    std::vector<Date> dates;
    dates.reserve(analyzed.size());
    for (const auto& item : analyzed) {
        dates.push_back(item.photo.captureDate);
    }
    // A photo without a print gets no distance, and the grouper never links a pair without one.
    const auto distance = [&](std::int64_t i, std::int64_t j) -> std::optional<float> {
        const auto& a = analyzed[static_cast<std::size_t>(i)].print;
        const auto& b = analyzed[static_cast<std::size_t>(j)].print;
        if (!a || !b) {
            return std::nullopt;
        }
        return SimilarPhotoFinder::distance(*a, *b);
    };
    std::vector<SimilarPhotoGroup> groups;
    for (const auto& members :
         SimilarityGrouper::group(dates, options.timeWindow, options.maxComparisonsPerPhoto,
                                  options.threshold, distance)) {
        std::vector<SimilarPhoto> photos;
        for (const auto index : members) {
            photos.push_back(analyzed[static_cast<std::size_t>(index)].photo);
        }
        groups.emplace_back(std::move(photos));
    }
    // Most reclaimable bytes first, ties broken by id descending; stable_sort keeps the grouper's
    // order for groups equal on both.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SimilarPhotoGroup& a, const SimilarPhotoGroup& b) {
                         const auto bytesA = a.reclaimableBytes();
                         const auto bytesB = b.reclaimableBytes();
                         return bytesA != bytesB ? bytesA > bytesB : a.id() > b.id();
                     });
    return groups;
}

// The files with more than one name among paths. A further name that a scan
// folded away is one of them, and is searched once.
std::unordered_set<FileID> linkedFiles(const std::vector<std::string>& paths) {
    std::unordered_set<FileID> linked;
    for (const auto& path : paths) {
        struct stat status {};
        // lstat describes the name itself rather than a symlink's target; only files with more
        // than one link can reappear under another name among folded photos.
        if (::lstat(path.c_str(), &status) == 0 && status.st_nlink > 1) {
            linked.insert(FileID{static_cast<std::uint64_t>(status.st_dev),
                                 static_cast<std::uint64_t>(status.st_ino)});
        }
    }
    return linked;
}

}  // namespace

SimilarPhotoFinder::SimilarPhotoFinder(Options options, Analyze analyze)
    : options_(std::move(options)), analyze_(std::move(analyze)) {
}

SimilarPhotoReport SimilarPhotoFinder::find(FileNode& root, const std::set<std::string>& excluding,
                                            const Progress& progress, std::stop_token stop) const {
    std::vector<std::string> candidates;
    std::int64_t tooSmall = 0;
    const auto wanted = [&](std::string_view path) {
        return PhotoFiles::isPhoto(path) && !excluding.contains(std::string(path)) &&
               options_.filter.allows(path);
    };
    const auto take = [&](const std::string& path, std::int64_t allocatedSize) {
        if (allocatedSize >= options_.minimumSize) {
            candidates.push_back(path);
        } else {
            ++tooSmall;
        }
    };
    std::vector<FileNodePtr> folding;
    // Plain files are filtered and sized during the walk, while folding folders are only
    // collected, because their photos are read from the folder afterwards.
    root.forEach([&](const FileNodePtr& node) {
        if (!node->isDirectory()) {
            if (wanted(node->path())) {
                take(node->path(), node->allocatedSize());
            }
        } else if (node->foldsNotedFiles() && options_.filter.allows(node->path())) {
            folding.push_back(node);
        }
    });
    // Built lazily, on the first folded photo with several links, from the candidates gathered so
    // far, so trees without such photos need no lstat per candidate.
    std::optional<std::unordered_set<FileID>> linked;
    for (const auto& folder : folding) {
        CancellationError::checkCancellation(stop);
        for (const auto& photo : FoldedPhotos::in(*folder, wanted)) {
            if (photo.linkCount > 1) {
                if (!linked) {
                    linked = linkedFiles(candidates);
                }
                // insert fails when this device and inode is already a candidate or an earlier
                // folded photo; for a file named once in the tree and once in a folded folder, the
                // lstat pass already holds it, so the folded name is skipped.
                if (!linked->insert(FileID{photo.device, photo.inode}).second) {
                    continue;
                }
            }
            take(photo.path, photo.allocatedSize);
        }
    }
    // The candidates already passed the filter and isPhoto, so the second filtering in the path
    // overload keeps all of them.
    auto report = find(candidates, progress, std::move(stop));
    report.photosTooSmall = tooSmall;
    return report;
}

SimilarPhotoReport SimilarPhotoFinder::find(const std::vector<std::string>& paths,
                                            const Progress& progress, std::stop_token stop) const {
    std::vector<std::string> candidates;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(candidates),
                 [&](const std::string& path) {
                     return options_.filter.allows(path) && PhotoFiles::isPhoto(path);
                 });
    const auto count = candidates.size();
    Results results(count);
    // libvips starts here, on one thread, before any analysis thread can.
    vips::started();
    for (std::size_t start = 0; start < count; start += batchSize) {
        CancellationError::checkCancellation(stop);
        if (progress) {
            // Reports the batch start: with 130 candidates the calls are (0,130), (64,130),
            // (128,130), then (130,130) after the loop.
            progress(static_cast<std::int64_t>(start), static_cast<std::int64_t>(count));
        }
        // The last batch may be short: with 130 candidates, starts 0, 64 and 128 give batches of
        // 64, 64 and 2.
        parallelFor(std::min(batchSize, count - start), [&](std::size_t offset) {
            const std::size_t i = start + offset;
            // Once a stop is asked for no further photo starts; the search
            // throws after this batch.
            if (stop.stop_requested()) {
                return;
            }
            std::optional<Analyzed> outcome;
            try {
                outcome = analyze_(candidates[i]);
            } catch (...) {
                // Any failure of one photo only makes it unreadable.
            }
            // Stored outside the try, so a failed photo still reaches Results under the lock, as
            // an unreadable path.
            results.store(std::move(outcome), i, candidates[i]);
        });
    }
    // Catches a stop asked for during the last batch, when some of its photos were skipped and
    // never stored.
    CancellationError::checkCancellation(stop);
    if (progress) {
        progress(static_cast<std::int64_t>(count), static_cast<std::int64_t>(count));
    }
    // Only successful analyses remain, so photosCompared excludes unreadable and skipped photos.
    auto analyzed = results.analyzed();
    SimilarPhotoReport report;
    report.groups = groupsOf(analyzed, options_);
    report.photosCompared = static_cast<std::int64_t>(analyzed.size());
    report.unreadablePaths = results.unreadable();
    return report;
}

}  // namespace tandor
