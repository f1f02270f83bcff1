#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "TandorCore/FileError.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/ResolvedPaths.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorReview/TrashFolders.hpp"
#include "TandorReview/TrashIndex.hpp"
#include "TandorReview/TrashInfoFile.hpp"
#include "TandorReview/TrashName.hpp"
#include "TandorReview/TrashPaths.hpp"

// Finding again the items of a commit cut short, and letting go of what it
// reserved for moves that never happened.

namespace tandor {
namespace {

// The name the item at originalPath had; empty when a relative path cannot be
// resolved.
std::string nameOf(const std::string& originalPath) {
    try {
        return paths::lastComponent(absolutePath(originalPath));
    } catch (const FileError&) {
        return "";
    }
}

// Writes the info file of the sought item again, as its move would have
// written it: false when it cannot.
bool rewriteInfo(const std::string& infoPath, const Trasher::Sought& item) {
    try {
        rewriteTrashInfo(infoPath, trashInfo(absolutePath(item.originalPath), item.planned));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// The listings of the Trash folders of one recovery, by Trash folder.
using TrashListings = std::unordered_map<std::string, TrashIndex>;

// Whether files/<name> of the trash is the item with this identity that the
// Trash's info file says came from originalPath. An info file that a power cut
// left unwritten says nothing; under a name the item's move could have given
// it, the identity is enough, and the info file is written again.
bool holdsItem(const TrashPaths& trash, const std::string& name, const Trasher::Sought& item) {
    if (!item.identity.isAt(trash.item(name))) {
        return false;
    }
    const std::string infoPath = trash.infoFile(name);
    if (SystemTrasher::infoDescribes(infoPath, item.originalPath)) {
        return true;
    }
    return TrashName::isCandidate(name, nameOf(item.originalPath)) &&
           isUnwrittenTrashInfo(infoPath) && rewriteInfo(infoPath, item);
}

// Whether there is an entry at notedPath in the trash whose info file says it
// came from the item's place.
bool isNotedThere(const TrashPaths& trash, const Trasher::Sought& item) {
    struct stat entry {};
    return paths::isEntryOf(item.notedPath, trash.files()) &&
           ::lstat(item.notedPath.c_str(), &entry) == 0 &&
           SystemTrasher::infoDescribes(trash.infoFile(paths::lastComponent(item.notedPath)),
                                        item.originalPath);
}

// Where the item is; unknown when it is in no Trash listed whole but one
// could not be listed whole, since it may be there; undecided when it is
// nowhere by its identity, yet the entry where it was noted says it came from
// its place: changed since, or on a disk plugged in again whose identity
// could not be told.
Trasher::Located locateItem(const Trasher::Sought& item, TrashListings& listings) {
    std::vector<TrashPaths> trashes;
    for (auto& trash : TrashFolders::candidatesFor(item.originalPath)) {
        trashes.emplace_back(std::move(trash));
    }
    for (const auto& trash : trashes) {
        if (paths::isEntryOf(item.notedPath, trash.files()) &&
            holdsItem(trash, paths::lastComponent(item.notedPath), item)) {
            return Trasher::Located::heldAt(item.notedPath);
        }
    }
    Trasher::Located located;
    for (const auto& trash : trashes) {
        // A Trash is listed the first time an item is looked for in it.
        const TrashIndex& listing = listings.try_emplace(trash.path(), trash.files()).first->second;
        for (const auto& name : listing.namesMatching(item.identity)) {
            if (holdsItem(trash, name, item)) {
                return Trasher::Located::heldAt(trash.item(name));
            }
        }
        if (!listing.isWhole() && located.answer == Trasher::Located::Answer::notHeld) {
            located = Trasher::Located::unlisted(trash.files());
        }
    }
    if (located.answer == Trasher::Located::Answer::notHeld &&
        std::any_of(trashes.begin(), trashes.end(),
                    [&](const TrashPaths& trash) { return isNotedThere(trash, item); })) {
        return Trasher::Located::undecidedAt(item.notedPath);
    }
    return located;
}

// The paths that hold a file, not a folder. Each may have a second name in
// the Trash whatever its link count says: a FUSE disk shows a count cached
// from before the link for a while.
std::vector<std::string> filesInPlace(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const auto& path : paths) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            files.push_back(path);
        }
    }
    return files;
}

// Takes out of the trash what a move cut short between its link into files/
// and the removal of the old name left there: another name of a file still at
// its original path, under an info file that describes that path.
void dropSecondNames(const TrashPaths& trash, const std::vector<std::string>& inPlace) {
    if (inPlace.empty()) {
        return;
    }
    const TrashIndex listing(trash.files());
    for (const auto& original : inPlace) {
        const auto identity = FileIdentity::of(original);
        for (const auto& name :
             identity ? listing.namesOf(*identity) : std::vector<std::string>{}) {
            const std::string infoPath = trash.infoFile(name);
            if (SystemTrasher::infoDescribes(infoPath, original) &&
                ::unlink(trash.item(name).c_str()) == 0) {
                ::unlink(infoPath.c_str());
            }
        }
    }
}

}  // namespace

std::vector<Trasher::Located> SystemTrasher::locate(const std::vector<Sought>& items) const {
    TrashListings listings;
    std::vector<Located> places;
    places.reserve(items.size());
    for (const auto& item : items) {
        places.push_back(locateItem(item, listings));
    }
    return places;
}

void SystemTrasher::release(const std::vector<std::string>& originalPaths) const {
    std::set<std::string> trashes;
    std::set<std::string> pathLines;
    std::set<std::string> names;
    for (const auto& original : originalPaths) {
        for (auto& trash : TrashFolders::candidatesFor(original)) {
            trashes.insert(std::move(trash));
        }
        try {
            pathLines.insert(trashInfoPathLine(absolutePath(original)));
            names.insert(paths::lastComponent(absolutePath(original)));
        } catch (const FileError&) {
            // A relative path that cannot be resolved names no reservation.
        }
    }
    const auto reservedForOne = [&](const std::string& candidate) {
        return std::any_of(names.begin(), names.end(), [&](const auto& name) {
            return TrashName::isCandidate(candidate, name);
        });
    };
    const std::vector<std::string> inPlace = filesInPlace(originalPaths);
    for (const auto& path : trashes) {
        const TrashPaths trash(path);
        dropSecondNames(trash, inPlace);
        // Only whole listings say an info file has no item: a name missing
        // from part of files/ may be an item in the Trash, and removing its
        // info file would leave it with no way back. A Trash that cannot be
        // read whole keeps what was set aside there.
        const auto files = folderNames(trash.files());
        const auto infos = folderNames(trash.info());
        if (!files || !infos) {
            continue;
        }
        const std::set<std::string> answers(files->begin(), files->end());
        for (const auto& name : *infos) {
            const auto candidate = TrashPaths::itemName(name);
            if (!candidate) {
                continue;
            }
            const std::string infoPath = trash.infoFile(*candidate);
            if (!answers.contains(*candidate) &&
                (trashInfoHoldsAny(infoPath, pathLines) ||
                 (reservedForOne(*candidate) && isUnwrittenTrashInfo(infoPath)))) {
                ::unlink(infoPath.c_str());
            }
        }
    }
}

}  // namespace tandor
