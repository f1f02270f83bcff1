#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "Duplicates/DuplicateFinders.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorDuplicates/DuplicateGroup.hpp"
#include "TandorDuplicates/DuplicateReport.hpp"
#include "TandorDuplicates/SimilarPhotoGroup.hpp"
#include "TandorDuplicates/SimilarPhotoReport.hpp"

namespace tandor {

// Where the Duplicates tab's search stands and what it found, without threads:
// DuplicatesModel runs the searches on a worker and hands their outcome here
// on the main thread.
//
// Every search gets a generation; what a search reports (progress, results,
// failure, its end after a stop) changes this state only while it is the
// latest search, so an older search that ends late never publishes.
class DuplicateSearch {
  public:
    enum class Phase { working, failed, idle, ready };

    // What one finished search found.
    struct Outcome {
        DuplicateReport duplicates;
        SimilarPhotoReport photos;
    };

    // Runs the identical-file finder and then the photo finder over root, the
    // extra copies of the identical groups left out of the photos. places are
    // those of the scan that made root. progress gets each line, localized, on
    // the calling thread. Throws what the finders throw (CancellationError
    // when stop is requested).
    static Outcome search(const DuplicateFinders& finders, const HomePlaces& places, FileNode& root,
                          const std::function<void(const QString&)>& progress,
                          const std::stop_token& stop);
    // The paths of every extra copy of the groups.
    static std::set<std::string> excludedPhotoPaths(const DuplicateReport& report);
    static constexpr std::size_t shownUnreadable = 10;

    // The localized notes under the results, the fixed note last.
    static QStringList footnotes(const DuplicateReport& duplicates,
                                 const SimilarPhotoReport& photos);
    // The progress lines of the two finders.
    static QString progressLine(DuplicateFinder::Stage stage, std::int64_t done,
                                std::int64_t total);
    static QString photoProgressLine(std::int64_t done, std::int64_t total);

    Phase phase() const { return phase_; }
    // The progress line while working, the error's description once failed.
    const QString& phaseText() const { return phaseText_; }
    const std::vector<DuplicateGroup>& groups() const { return groups_; }
    const std::vector<DuplicateGroup>& cloneGroups() const { return cloneGroups_; }
    const std::vector<SimilarPhotoGroup>& photoGroups() const { return photoGroups_; }
    const QStringList& footnotes() const { return footnotes_; }
    // Photos the search left out for their size.
    std::int64_t photosTooSmall() const { return photosTooSmall_; }
    std::int64_t duplicateBytes() const;
    std::int64_t similarBytes() const;
    // True when the results came from this very tree; a new tree, even one
    // with the same path, or no tree at all makes them stale.
    bool isFrom(const FileNodePtr& root) const;

    // Starts a new search: the phase turns to working with the first line;
    // the results stay until the new ones arrive. Returns its generation.
    std::uint64_t start();
    // Each returns whether it changed anything: only the latest search does,
    // and a progress line only while that search is working.
    bool updateProgress(std::uint64_t generation, const QString& line);
    bool publish(std::uint64_t generation, Outcome outcome, const FileNodePtr& root);
    bool fail(std::uint64_t generation, const QString& message);
    bool stopped(std::uint64_t generation);

    // Makes path the kept copy (or best shot) of the group with this id;
    // false when nothing changed. The choice outlives the search: a later one
    // keeps the same copy for as long as it finds it.
    bool keep(const std::string& path, const std::string& groupID);
    bool keepPhoto(const std::string& path, const std::string& groupID);
    // Shows the results as the disk is now: without every file at or below a
    // gone path, in the groups and in the files that could not be read (a
    // search can read a tree's file after a commit moved it). goneFromTree is
    // the whole of what is gone from currentRoot's tree now, so a file put
    // back shows again in its group. A group left with one file is not
    // shown, a kept copy that stays is still kept, and a group without its
    // kept copy chooses again, avoiding the user's downloadsFolders. Results
    // of another tree than currentRoot drop what is gone for good: the tree
    // they came from has no record of changes any more. False when nothing
    // shown changed.
    bool follow(const std::set<std::string>& goneFromTree,
                const std::vector<std::string>& downloadsFolders, const FileNodePtr& currentRoot);

  private:
    // What the search could not look at: files it could not read, and
    // photos only the photo search failed on, which the identical search may
    // have read whole (a .jpg whose bytes are no picture).
    struct Unread {
        std::vector<std::string> files;
        std::vector<std::string> photos;

        Unread(std::vector<std::string> unreadFiles, std::vector<std::string> unopenedPhotos);
        Unread() = default;
        void erase(const std::function<bool(const std::string&)>& isGone);
        bool operator==(const Unread&) const = default;
    };

    bool isLatest(std::uint64_t generation) const { return generation == generation_; }
    // The files that could not be read, then the photos that could not be
    // opened as pictures, are counted once each and named, home as "~", the
    // first shownUnreadable of each in path order, so that the user can look
    // at them.
    static QStringList footnotes(std::size_t cloneGroups, std::int64_t cloudOnlyFiles,
                                 const Unread& unread);
    // Applies the user's choices to the groups shown; a fresh search also
    // forgets the choices of copies it no longer found.
    void applyChoices(bool forgetAbsent);

    Phase phase_ = Phase::idle;
    QString phaseText_;
    std::vector<DuplicateGroup> groups_;
    std::vector<DuplicateGroup> cloneGroups_;
    std::vector<SimilarPhotoGroup> photoGroups_;
    QStringList footnotes_;
    std::int64_t cloudOnlyFiles_ = 0;
    std::int64_t photosTooSmall_ = 0;
    Unread unread_;
    // What the search found, of which the above show what is still there.
    std::vector<DuplicateGroup> foundGroups_;
    std::vector<SimilarPhotoGroup> foundPhotoGroups_;
    Unread foundUnread_;
    // The searched tree, held weakly: a new tree can never pass for it.
    std::weak_ptr<FileNode> searchedRoot_;
    // The copies and shots the user chose to keep.
    std::set<std::string> chosenKeepers_;
    std::set<std::string> chosenBest_;
    std::uint64_t generation_ = 0;
};

}  // namespace tandor
