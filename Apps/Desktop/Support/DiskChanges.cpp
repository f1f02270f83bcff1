/*
 * Keeps three path sets keyed by where the scanned tree has each item: trashed items, sorted
 * moves, and items put back. Each change takes a stamp from a rising counter, so that treeMade can
 * drop the ones a finished scan already saw. Mutators first map the given path through treePath,
 * so an item moved again stays under its scanned-tree key. Each one ends in announce, which drops
 * the cached applied tree before changed(). Lookups climb the folders with covering, and applied
 * rebuilds a tree by removing every gone path and re-adding nodes where they lie now.
 */
#include "Support/DiskChanges.hpp"

#include <algorithm>
#include <string_view>

#include "TandorCore/Paths.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

// The entry of map at path or at the nearest folder holding it; end() when
// there is none.
template <typename Map>
auto covering(Map& map, const std::string& path) {
    // Tries path, then each folder above it. For "/a/b/c" the keys are "/a/b/c", "/a/b", "/a" and
    // then "/", and the walk stops after "/". A relative name without a slash is tried only once.
    std::string_view candidate = path;
    while (!candidate.empty()) {
        if (const auto found = map.find(std::string(candidate)); found != map.end()) {
            return found;
        }
        const auto slash = candidate.find_last_of('/');
        if (slash == std::string_view::npos || candidate == "/") {
            break;
        }
        candidate = slash == 0 ? std::string_view("/") : candidate.substr(0, slash);
    }
    return map.end();
}

// path, which lies at or inside from, as it reads once from is at to.
std::string rebased(const std::string& path, const std::string& from, const std::string& to) {
    // For path "/a/f/y", from "/a/f" and to "/s/f", the result is "/s/f/y"; path must begin with
    // from or the substr is meaningless.
    return to + path.substr(from.size());
}

}  // namespace

DiskChanges::DiskChanges(QObject* parent) : QObject(parent) {
}

void DiskChanges::trashed(const std::vector<HistoryRecord>& records) {
    if (records.empty()) {
        return;
    }
    // The whole batch shares one stamp, so treeMade keeps or drops all of these records together.
    const std::uint64_t stamp = nextStamp_++;
    for (const auto& record : records) {
        const std::string path = treePath(record.originalPath);
        gone_[path] = {record.trashedPath, stamp};
        cameBack_.erase(path);
    }
    announce();
}

bool DiskChanges::putBack(const std::vector<HistoryRecord>& records) {
    // The set folds records that share a path. Known is compared with distinct paths, so two
    // records for one known path still answer true.
    std::set<std::string> paths;
    std::unordered_set<UUID> ids;
    for (const auto& record : records) {
        paths.insert(record.originalPath);
        ids.insert(record.id);
    }
    std::size_t known = 0;
    for (const auto& path : paths) {
        const std::string inTree = treePath(path);
        if (gone_.erase(inTree) > 0) {
            ++known;
            cameBack_.insert(inTree);
        }
    }
    if (known > 0) {
        announce();
    }
    // Emitted with every given id, even when none of their paths was known as gone.
    if (!ids.empty()) {
        emit cameBack(ids);
    }
    return known == paths.size();
}

std::string DiskChanges::treePath(const std::string& path) const {
    // Maps a path back through the move whose destination holds it. With moved_ {"/a/f" to
    // "/s/f"}, "/s/f/x" becomes "/a/f/x". The first match in key order wins.
    const auto sorted = std::find_if(moved_.begin(), moved_.end(), [&](const auto& move) {
        return path == move.second.to || paths::isInside(path, move.second.to);
    });
    return sorted == moved_.end() ? path : rebased(path, sorted->second.to, sorted->first);
}

void DiskChanges::moved(const std::string& from, const std::string& to) {
    // Keyed by the scanned-tree path, so a second move of an already sorted item updates its one
    // entry instead of chaining. A move back onto that key erases it.
    const std::string origin = treePath(from);
    if (to == origin) {
        moved_.erase(origin);
    } else {
        moved_[origin] = {to, nextStamp_++};
    }
    announce();
}

void DiskChanges::setPuttingBack(bool puttingBack) {
    if (puttingBack_ != puttingBack) {
        puttingBack_ = puttingBack;
        emit puttingBackChanged();
    }
}

void DiskChanges::setCommitting(bool committing) {
    if (committing_ != committing) {
        committing_ = committing;
        emit committingChanged();
    }
}

QString DiskChanges::commitWait() const {
    return committing_ ? ui::Texts::tr(QStringLiteral(
                             "Moving the pile to the Trash. Try again once it is done."))
                       : QString();
}

bool DiskChanges::holdsBack() {
    if (committing_) {
        emit heldBack();
    }
    return committing_;
}

void DiskChanges::setRecoveringHistory(bool recovering) {
    if (recoveringHistory_ != recovering) {
        recoveringHistory_ = recovering;
        emit recoveringHistoryChanged();
    }
}

void DiskChanges::scanStarted() {
    // Changes stamped from here on outlive the tree this scan makes. If nextStamp_ is 5 now,
    // changes stamped 5 and up survive treeMade.
    scanStartStamp_ = nextStamp_;
}

void DiskChanges::treeMade() {
    // cameBack_ carries no stamp and is not pruned here.
    std::erase_if(gone_, [&](const auto& item) { return item.second.stamp < scanStartStamp_; });
    std::erase_if(moved_, [&](const auto& item) { return item.second.stamp < scanStartStamp_; });
    announce();
}

bool DiskChanges::isGone(const std::string& path) const {
    return isTrashed(path) || covering(moved_, path) != moved_.end();
}

bool DiskChanges::isTrashed(const std::string& path) const {
    return covering(gone_, path) != gone_.end();
}

bool DiskChanges::cameBackFromTrash(const std::string& path) const {
    return covering(cameBack_, path) != cameBack_.end();
}

std::set<std::string> DiskChanges::goneFromTree() const {
    std::set<std::string> paths;
    for (const auto& item : gone_) {
        paths.insert(item.first);
    }
    for (const auto& item : moved_) {
        paths.insert(item.first);
    }
    return paths;
}

FileNodePtr DiskChanges::applied(const FileNodePtr& tree) const {
    if (tree == nullptr || isEmpty()) {
        return tree;
    }
    // Reused only while the same tree object is alive; the weak_ptr keeps the cache from holding
    // an old tree alive.
    if (applied_ && applied_->tree.lock() == tree) {
        return applied_->result;
    }
    // Removes every gone and moved path first, then grafts each moved node at its destination
    // unless it was trashed since, then each trashed node at its place in the Trash. A node
    // missing from tree is skipped.
    FileNodePtr result = tree->without(goneFromTree());
    for (const auto& [from, move] : moved_) {
        const FileNodePtr node = isTrashed(from) ? nullptr : tree->nodeAt(from);
        if (result != nullptr && node != nullptr) {
            result = result->adding(node->relocated(move.to));
        }
    }
    for (const auto& [from, trash] : gone_) {
        const FileNodePtr node = tree->nodeAt(from);
        if (result != nullptr && node != nullptr) {
            result = result->adding(node->relocated(trash.to));
        }
    }
    applied_ = Applied{tree, result};
    return result;
}

void DiskChanges::announce() {
    // Reset before emitting, so that slots calling applied() see the change.
    applied_.reset();
    emit changed();
}

}  // namespace tandor
