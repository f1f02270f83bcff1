#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "TandorCore/FileNode.hpp"
#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// What Tandor itself changed on disk since the published tree was made: the
// items a commit moved to the Trash, those a sorting move took into a sorting
// folder or on from it, and what History or an undone move put back. Every
// screen built on the tree asks it whether a path, or a folder holding it, is
// gone from where the tree has it, and reads the tree with each sorted item
// where it lies now; the tree itself stays as scanned. One changed() follows every change.
//
// A scan reads the disk while changes land, so a change made after a scan
// started is kept with the tree that scan makes; earlier ones go with the
// tree they changed.
//
// It also knows whether a put-back from History or a commit of the pile is on
// its way, for every screen that could act on the same items meanwhile: it
// outlives the History screen that started a put-back; and whether the pile's
// start-up recovery of a commit cut short holds the history. It is the one
// place that holds an action back for a running commit (holdsBack) and says
// why (commitWait), so that no press is dropped without a word.
//
// Main thread only.
class DiskChanges : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scan model makes the one record of changes.")

    // A put-back from History runs: no other starts, and no commit.
    Q_PROPERTY(bool puttingBack READ isPuttingBack NOTIFY puttingBackChanged)
    // The pile's items are on their way to the Trash: no put-back starts, no
    // second commit, nothing leaves the pile and no swipe decision is made.
    Q_PROPERTY(bool committing READ isCommitting NOTIFY committingChanged)
    // Why a control waits while the pile's items go to the Trash: the line a
    // control that would take an item off the pile, put one back, finish a
    // sorting folder, decide a swipe card or restart shows or says; empty
    // while no commit runs.
    Q_PROPERTY(QString commitWait READ commitWait NOTIFY committingChanged)
    // The pile merges a commit cut short into the history: nothing may touch
    // the history until it ends, so there is no commit, and History neither
    // reads nor puts back.
    Q_PROPERTY(bool recoveringHistory READ isRecoveringHistory NOTIFY recoveringHistoryChanged)

  public:
    explicit DiskChanges(QObject* parent = nullptr);

    // These records' items went from their original paths to the Trash.
    void trashed(const std::vector<HistoryRecord>& records);
    // These records' items are back at their original paths. Answers whether
    // every one of them was known as gone, and so shows again in the tree.
    bool putBack(const std::vector<HistoryRecord>& records);
    // The item at from now lies at to; a sorted item moved back to where it
    // came from is no change any more.
    void moved(const std::string& from, const std::string& to);

    bool isPuttingBack() const { return puttingBack_; }
    void setPuttingBack(bool puttingBack);
    bool isCommitting() const { return committing_; }
    void setCommitting(bool committing);
    QString commitWait() const;
    // Whether a running commit holds back an action that would take an item
    // off the pile, put one back from History, finish a sorting folder or
    // decide a swipe card; when it does, heldBack() follows, so that the
    // window says why the press did nothing.
    bool holdsBack();
    bool isRecoveringHistory() const { return recoveringHistory_; }
    void setRecoveringHistory(bool recovering);

    // A scan starts: what changes from now on may be missing from its tree.
    void scanStarted();
    // The tree of the last scan started is published: the changes before
    // that scan are in it.
    void treeMade();

    // Nothing changed since the tree was made.
    bool isEmpty() const { return gone_.empty() && moved_.empty(); }
    // The item at path, by itself or with a folder holding it, is no longer
    // there: it went to the Trash or was sorted elsewhere.
    bool isGone(const std::string& path) const;
    // The item at path, by itself or with a folder holding it, is in the Trash.
    bool isTrashed(const std::string& path) const;
    // The item at path, by itself or with a folder holding it, went to the
    // Trash and was put back, and has not gone again since.
    bool cameBackFromTrash(const std::string& path) const;
    // The paths of the tree that are no longer there.
    std::set<std::string> goneFromTree() const;
    // tree as the disk is now: without what is gone, with what was sorted or
    // trashed at its new place when that lies in tree (the home's Trash does).
    // tree itself when nothing changed; the result of a tree is kept until the
    // next change.
    FileNodePtr applied(const FileNodePtr& tree) const;

  signals:
    void changed();
    // After putBack(): the records whose items came back.
    void cameBack(const std::unordered_set<UUID>& records);
    void puttingBackChanged();
    void committingChanged();
    // A press was refused because a commit runs.
    void heldBack();
    void recoveringHistoryChanged();

  private:
    // The change made at `stamp`, counted from the first.
    struct Moved {
        std::string to;
        std::uint64_t stamp = 0;
    };
    // Where the tree has the item now at path: a sorted item is known to it
    // by the path it came from.
    std::string treePath(const std::string& path) const;
    void announce();

    // Trashed items by their paths in the tree, with where they lie in the
    // Trash.
    std::map<std::string, Moved> gone_;
    // Sorted items by their paths in the tree.
    std::map<std::string, Moved> moved_;
    // Items put back from the Trash, by their paths in the tree.
    std::set<std::string> cameBack_;
    std::uint64_t nextStamp_ = 1;
    std::uint64_t scanStartStamp_ = 0;
    struct Applied {
        std::weak_ptr<FileNode> tree;
        FileNodePtr result;
    };
    mutable std::optional<Applied> applied_;
    bool puttingBack_ = false;
    bool committing_ = false;
    bool recoveringHistory_ = false;
};

}  // namespace tandor
