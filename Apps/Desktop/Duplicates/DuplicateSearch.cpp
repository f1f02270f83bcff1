/*
 * Holds the Duplicates tab's search state on the main thread and runs the two finders for it.
 * search runs the identical-file finder, then the photo finder with the identical groups' extra
 * copies left out. publish stores the findings in the found* members and copies them into the
 * shown members. follow rebuilds the shown members from the found ones on every call, so a file no
 * longer gone shows again. keep and keepPhoto record the user's choices in chosenKeepers_ and
 * chosenBest_, which applyChoices lays over each new set of shown groups.
 */
#include "Duplicates/DuplicateSearch.hpp"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

namespace {

// The moved paths, looked up without copying the folders of a path.
using MovedPaths = std::unordered_set<std::string_view>;

// True when path is one of the moved paths or lies inside one of them.
bool isAtOrBelow(std::string_view path, const MovedPaths& moved) {
    // An exact match on the path itself is checked first.
    if (moved.contains(path)) {
        return true;
    }
    // Walks the path's folders from the deepest up: for "/a/b/c" it checks "/a/b", then "/a". It
    // stops at slash 0, which would give an empty prefix, so the root is checked on its own below.
    for (std::size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (moved.contains(path.substr(0, slash))) {
            return true;
        }
    }
    // The root folder holds every absolute path, so a moved "/" counts every path as moved.
    return moved.contains("/");
}

// The groups without the moved files.
template <typename Group, typename Items, typename Rebuild>
std::vector<Group> withoutMoved(const std::vector<Group>& groups, const MovedPaths& moved,
                                Items itemsOf, Rebuild rebuild) {
    // A group that lost no file is copied as it is, keeper and all, without being rebuilt.
    std::vector<Group> kept;
    kept.reserve(groups.size());
    for (const auto& group : groups) {
        const auto& items = itemsOf(group);
        const auto isMoved = [&](const auto& item) { return isAtOrBelow(item.path, moved); };
        if (std::none_of(items.begin(), items.end(), isMoved)) {
            kept.push_back(group);
            continue;
        }
        // staying has the container type of items, without its const and reference, so rebuild
        // receives a vector it can own.
        std::remove_cvref_t<decltype(items)> staying;
        std::remove_copy_if(items.begin(), items.end(), std::back_inserter(staying), isMoved);
        // A group left with fewer than two files no longer holds duplicates, so it is dropped.
        if (staying.size() >= 2) {
            kept.push_back(rebuild(group, std::move(staying)));
        }
    }
    return kept;
}

// Makes each group keep the chosen item it holds; with forgetAbsent, leaves
// in chosen only the items some group still holds.
template <typename Group, typename Items>
void keepChosen(std::vector<Group>& groups, std::set<std::string>& chosen, Items itemsOf,
                bool forgetAbsent) {
    // found gathers the chosen paths that some group still holds, to replace chosen when
    // forgetAbsent is set.
    std::set<std::string> found;
    for (auto& group : groups) {
        const auto& items = itemsOf(group);
        // The first of the group's items, in group order, that is among the chosen paths is the
        // one kept.
        const auto kept = std::find_if(items.begin(), items.end(), [&](const auto& item) {
            return chosen.contains(item.path);
        });
        if (kept != items.end()) {
            const std::string path = kept->path;
            group = group.keeping(path);
            found.insert(path);
        }
    }
    // Only publish passes true. follow passes false, so the choice of a copy hidden by a move
    // survives and applies again if the copy comes back.
    if (forgetAbsent) {
        chosen = std::move(found);
    }
}

// Replaces the group's earlier choice, if any, by path.
template <typename Items>
void choose(std::set<std::string>& chosen, const Items& items, const std::string& path) {
    // Every path of the group is erased, whichever one was chosen before, so the new path is the
    // only choice among the group's current items.
    for (const auto& item : items) {
        chosen.erase(item.path);
    }
    chosen.insert(path);
}

// Widens any count to qlonglong, the type the "%lld" placeholders of the texts take.
template <typename Number>
QVariant count(Number value) {
    return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(value));
}

// The count, then the first shownUnreadable paths, then how many more.
void appendNamed(QStringList& notes, const QString& countLine,
                 const std::vector<std::string>& paths) {
    // An empty list adds no line at all, not even a zero count.
    if (paths.empty()) {
        return;
    }
    notes.append(ui::Texts::tr(countLine, {count(paths.size())}));
    // The home folder is read once for all the paths shown, which are written with home as "~".
    const std::string home = homeFolderPath();
    // With 14 paths and shownUnreadable at 10, ten paths are named and "… and 4 more" follows.
    const std::size_t shown = std::min(paths.size(), DuplicateSearch::shownUnreadable);
    for (std::size_t index = 0; index < shown; ++index) {
        notes.append(ui::displayPath(ui::tildePath(paths[index], home)));
    }
    if (paths.size() > shown) {
        notes.append(
            ui::Texts::tr(QStringLiteral("… and %lld more"), {count(paths.size() - shown)}));
    }
}

}  // namespace

DuplicateSearch::Outcome DuplicateSearch::search(
    const DuplicateFinders& finders, const HomePlaces& places, FileNode& root,
    const std::function<void(const QString&)>& progress, const std::stop_token& stop) {
    // The finder's progress callback is turned into a localized line and passed to progress on the
    // finder's calling thread.
    DuplicateReport duplicates = finders.duplicates(
        root, places,
        [&](DuplicateFinder::Stage stage, std::int64_t done, std::int64_t total) {
            progress(progressLine(stage, done, total));
        },
        stop);
    // The photo finder must run second: the paths it leaves out come from the finished duplicate
    // report.
    SimilarPhotoReport photos = finders.photos(
        root, places, excludedPhotoPaths(duplicates),
        [&](std::int64_t done, std::int64_t total) { progress(photoProgressLine(done, total)); },
        stop);
    return {std::move(duplicates), std::move(photos)};
}

// Only extra copies are collected. Each group's keeper is not among them, so one copy of each
// identical picture still takes part in the photo search.
std::set<std::string> DuplicateSearch::excludedPhotoPaths(const DuplicateReport& report) {
    std::set<std::string> paths;
    for (const auto& group : report.groups()) {
        for (const auto& file : group.extraCopies()) {
            paths.insert(file.path);
        }
    }
    return paths;
}

DuplicateSearch::Unread::Unread(std::vector<std::string> unreadFiles,
                                std::vector<std::string> unopenedPhotos)
    : files(std::move(unreadFiles)), photos(std::move(unopenedPhotos)) {
    // Both lists are sorted and free of repeats. The binary_search below needs this, and so do the
    // footnotes, which name paths in path order.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::sort(photos.begin(), photos.end());
    photos.erase(std::unique(photos.begin(), photos.end()), photos.end());
    // A photo neither search could read is one file that could not be read.
    std::erase_if(photos, [this](const std::string& photo) {
        return std::binary_search(files.begin(), files.end(), photo);
    });
}

// std::erase_if keeps the order of what remains, so both lists stay sorted for later comparisons.
void DuplicateSearch::Unread::erase(const std::function<bool(const std::string&)>& isGone) {
    std::erase_if(files, isGone);
    std::erase_if(photos, isGone);
}

QStringList DuplicateSearch::footnotes(const DuplicateReport& duplicates,
                                       const SimilarPhotoReport& photos) {
    return footnotes(duplicates.cloneGroups().size(), duplicates.cloudOnlyFiles(),
                     Unread(duplicates.unreadablePaths(), photos.unreadablePaths));
}

QStringList DuplicateSearch::footnotes(std::size_t cloneGroups, std::int64_t cloudOnlyFiles,
                                       const Unread& unread) {
    QStringList notes;
    if (cloneGroups > 0) {
        notes.append(ui::Texts::tr(
            QStringLiteral("%lld more groups are copy-on-write clones: they already share their "
                           "space, so there is nothing to gain."),
            {count(cloneGroups)}));
    }
    if (cloudOnlyFiles > 0) {
        notes.append(ui::Texts::tr(
            QStringLiteral(
                "%lld files are in iCloud only. Tandor does not download them to compare."),
            {count(cloudOnlyFiles)}));
    }
    appendNamed(notes, QStringLiteral("%lld files could not be read."),  // text key
                unread.files);
    appendNamed(notes,
                QStringLiteral("%lld photos could not be opened as pictures."),  // text key
                unread.photos);
    // This fixed note is added on every call, after all the others.
    notes.append(ui::Texts::tr(
        QStringLiteral("Files under 1 MB, app data in hidden folders such as .config and .cache, "
                       "node_modules folders and photo libraries are not compared.")));
    return notes;
}

QString DuplicateSearch::progressLine(DuplicateFinder::Stage stage, std::int64_t done,
                                      std::int64_t total) {
    // The "%@" placeholder takes the stage's name, localized; the counts fill the two "%lld".
    return ui::Texts::tr(
        QStringLiteral("%@… %lld of %lld"),
        {ui::Texts::localized(ui::fromEngine(rawValue(stage))), count(done), count(total)});
}

QString DuplicateSearch::photoProgressLine(std::int64_t done, std::int64_t total) {
    return ui::Texts::tr(QStringLiteral("Looking at photos with image fingerprints… %lld of %lld"),
                         {count(done), count(total)});
}

// Sums only the shown groups, so the total drops once follow takes moved files out.
std::int64_t DuplicateSearch::duplicateBytes() const {
    std::int64_t sum = 0;
    for (const auto& group : groups_) {
        sum += group.reclaimableBytes();
    }
    return sum;
}

std::int64_t DuplicateSearch::similarBytes() const {
    std::int64_t sum = 0;
    for (const auto& group : photoGroups_) {
        sum += group.reclaimableBytes();
    }
    return sum;
}

bool DuplicateSearch::isFrom(const FileNodePtr& root) const {
    // lock yields null once the searched tree is gone. The explicit null check keeps a null root
    // from ever matching it.
    return root != nullptr && searchedRoot_.lock() == root;
}

// The old results are not cleared. Incrementing generation_ here makes every report from an
// earlier search fail isLatest.
std::uint64_t DuplicateSearch::start() {
    phase_ = Phase::working;
    phaseText_ = ui::Texts::tr(QStringLiteral("Looking for files of the same size…"));
    return ++generation_;
}

bool DuplicateSearch::updateProgress(std::uint64_t generation, const QString& line) {
    // A repeated line returns false, so the caller has nothing to redraw.
    if (!isLatest(generation) || phase_ != Phase::working || phaseText_ == line) {
        return false;
    }
    phaseText_ = line;
    return true;
}

bool DuplicateSearch::publish(std::uint64_t generation, Outcome outcome, const FileNodePtr& root) {
    if (!isLatest(generation) || phase_ != Phase::working) {
        return false;
    }
    // The footnotes and counts are read before the reports are moved from below.
    footnotes_ = footnotes(outcome.duplicates, outcome.photos);
    cloudOnlyFiles_ = outcome.duplicates.cloudOnlyFiles();
    photosTooSmall_ = outcome.photos.photosTooSmall;
    foundUnread_ = Unread(outcome.duplicates.unreadablePaths(), outcome.photos.unreadablePaths);
    unread_ = foundUnread_;
    cloneGroups_ = std::move(outcome.duplicates).cloneGroups();
    foundGroups_ = std::move(outcome.duplicates).groups();
    foundPhotoGroups_ = std::move(outcome.photos.groups);
    // Right after a search nothing is gone yet, so the shown results start as copies of the found
    // ones.
    groups_ = foundGroups_;
    photoGroups_ = foundPhotoGroups_;
    // A fresh search forgets the choices of copies it did not find, so chosen sets do not grow
    // without end.
    applyChoices(true);
    searchedRoot_ = root;
    phase_ = Phase::ready;
    phaseText_.clear();
    return true;
}

void DuplicateSearch::applyChoices(bool forgetAbsent) {
    keepChosen(
        groups_, chosenKeepers_,
        [](const DuplicateGroup& group) -> const auto& { return group.files(); }, forgetAbsent);
    keepChosen(
        photoGroups_, chosenBest_,
        [](const SimilarPhotoGroup& group) -> const auto& { return group.photos(); }, forgetAbsent);
}

bool DuplicateSearch::fail(std::uint64_t generation, const QString& message) {
    if (!isLatest(generation) || phase_ != Phase::working) {
        return false;
    }
    // The earlier results stay; only the phase and its text change, and the text becomes the error
    // message.
    phase_ = Phase::failed;
    phaseText_ = message;
    return true;
}

bool DuplicateSearch::stopped(std::uint64_t generation) {
    if (!isLatest(generation) || phase_ != Phase::working) {
        return false;
    }
    // A stopped search returns to idle, with the previous results still in place.
    phase_ = Phase::idle;
    phaseText_.clear();
    return true;
}

bool DuplicateSearch::keep(const std::string& path, const std::string& groupID) {
    const auto found =
        std::find_if(groups_.begin(), groups_.end(),
                     [&](const DuplicateGroup& group) { return group.id() == groupID; });
    // An unknown group id, or a path that is already the keeper, returns false and records no
    // choice.
    if (found == groups_.end() || found->keeperPath() == path) {
        return false;
    }
    // The choice is recorded before the group is rebuilt, so it is remembered even when keeping
    // yields an equal group.
    choose(chosenKeepers_, found->files(), path);
    DuplicateGroup changed = found->keeping(path);
    // differs is false when keeping yields a group equal to the old one; then the caller has
    // nothing to redraw.
    const bool differs = !(changed == *found);
    *found = std::move(changed);
    return differs;
}

bool DuplicateSearch::keepPhoto(const std::string& path, const std::string& groupID) {
    const auto found =
        std::find_if(photoGroups_.begin(), photoGroups_.end(),
                     [&](const SimilarPhotoGroup& group) { return group.id() == groupID; });
    if (found == photoGroups_.end() || found->bestPath() == path) {
        return false;
    }
    choose(chosenBest_, found->photos(), path);
    SimilarPhotoGroup changed = found->keeping(path);
    const bool differs = !(changed == *found);
    *found = std::move(changed);
    return differs;
}

bool DuplicateSearch::follow(const std::set<std::string>& goneFromTree,
                             const std::vector<std::string>& downloadsFolders,
                             const FileNodePtr& currentRoot) {
    // The string_views point into goneFromTree, which outlives gone and every use of it within
    // this call.
    const MovedPaths gone(goneFromTree.begin(), goneFromTree.end());
    const auto filesOf = [](const DuplicateGroup& group) -> const auto& {
        return group.files();
    };
    const auto photosOf = [](const SimilarPhotoGroup& group) -> const auto& {
        return group.photos();
    };
    const auto rebuildGroup = [&downloadsFolders](const DuplicateGroup& group,
                                                  std::vector<DuplicateFile> files) {
        // The rebuilt group is built with the downloadsFolders and then asked to keep the previous
        // keeper.
        return DuplicateGroup(group.id(), group.logicalSize(), std::move(files), downloadsFolders)
            .keeping(group.keeperPath());
    };
    const auto rebuildPhotos = [](const SimilarPhotoGroup& group,
                                  std::vector<SimilarPhoto> photos) {
        return SimilarPhotoGroup(std::move(photos)).keeping(group.bestPath());
    };
    const auto isGone = [&](const std::string& path) { return isAtOrBelow(path, gone); };
    // The findings of another tree are pruned for good, because that tree keeps no record of what
    // later comes back.
    if (!isFrom(currentRoot)) {
        foundGroups_ = withoutMoved(foundGroups_, gone, filesOf, rebuildGroup);
        foundPhotoGroups_ = withoutMoved(foundPhotoGroups_, gone, photosOf, rebuildPhotos);
        foundUnread_.erase(isGone);
    }
    // The shown groups are derived afresh from the found ones on each call, so files that are no
    // longer gone reappear.
    auto groups = withoutMoved(foundGroups_, gone, filesOf, rebuildGroup);
    auto photoGroups = withoutMoved(foundPhotoGroups_, gone, photosOf, rebuildPhotos);
    auto unread = foundUnread_;
    unread.erase(isGone);
    // After the swap, groups and photoGroups hold the previous shown results, for the comparison
    // in the return below.
    std::swap(groups, groups_);
    std::swap(photoGroups, photoGroups_);
    // Passing false keeps the choices of copies that are hidden only for now.
    applyChoices(false);
    const bool unreadableChanged = unread != unread_;
    unread_ = std::move(unread);
    // The footnotes are rebuilt only when the unread lists changed, using the clone and cloud
    // counts stored by publish.
    if (unreadableChanged) {
        footnotes_ = footnotes(cloneGroups_.size(), cloudOnlyFiles_, unread_);
    }
    return groups != groups_ || photoGroups != photoGroups_ || unreadableChanged;
}

}  // namespace tandor
