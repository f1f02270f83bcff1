#include "TandorReview/SourceRemoval.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SetAsideName.hpp"
#include "TandorReview/CopyUndo.hpp"
#include "TandorReview/WalkedFolders.hpp"

namespace tandor {
namespace {

bool isSameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The entry aside in the open folder is what copy in the open folder
// copyFolder was copied from: same kind, size, modification time and bytes.
bool isCopiedFrom(int copyFolder, const std::string& copy, int folder, const std::string& aside) {
    struct stat made {};
    struct stat info {};
    return ::fstatat(copyFolder, copy.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folder, aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           !S_ISDIR(info.st_mode) && made.st_size == info.st_size &&
           isSameTime(made.st_mtim, info.st_mtim) && isPartOfCopy(copyFolder, copy, folder, aside);
}

// Whether an entry of copyFolder whose name the open folder no longer holds
// was copied from the entry aside there.
bool hasCopyAmongTheMissing(int copyFolder, int folder, const std::string& aside) {
    const auto names = folderNames(copyFolder);
    return names && std::any_of(names->begin(), names->end(), [&](const std::string& name) {
               return !isEntryThere(folder, name) && isCopiedFrom(copyFolder, name, folder, aside);
           });
}

// Finishes the entries set aside within the open folder at path, at any
// depth, whose copy lies in the open folder copyFolder: an empty folder, or
// a file or link whose copy is one of the names the folder lost, goes. Lists
// every other entry set aside there.
void finishSetAsideWithin(int folder, int copyFolder, const std::string& path,
                          const std::string& setAsideKey, std::vector<std::string>& leftBehind) {
    for (const auto& name : folderNames(folder).value_or(std::vector<std::string>{})) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (isSetAsideName(name, setAsideKey)) {
            const bool goes = S_ISDIR(info.st_mode)
                                  ? ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0
                                  : hasCopyAmongTheMissing(copyFolder, folder, name) &&
                                        ::unlinkat(folder, name.c_str(), 0) == 0;
            if (!goes) {
                leftBehind.push_back(paths::join(path, name));
            }
        } else if (S_ISDIR(info.st_mode)) {
            const FileDescriptor opened(::openat(folder, name.c_str(), walkedFolderFlags));
            const FileDescriptor copied(::openat(copyFolder, name.c_str(), walkedFolderFlags));
            if (opened.get() >= 0) {
                finishSetAsideWithin(opened.get(), copied.get(), paths::join(path, name),
                                     setAsideKey, leftBehind);
            }
        }
    }
}

// Lists what kept a copied folder from being removed: everything in it but a
// copied folder that still is the one copied, whose own listing says what of
// it stayed; the folder itself when it cannot be read or holds nothing now.
void listWhatStayed(int folder, const std::string& path, const CopiedEntry& entry,
                    std::vector<std::string>& leftBehind) {
    const auto names = folderNames(folder);
    if (!names || names->empty()) {
        leftBehind.push_back(path);
        return;
    }
    for (const auto& name : *names) {
        struct stat now {};
        const bool isCopiedFolder =
            ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(now.st_mode) &&
            std::any_of(entry.entries.begin(), entry.entries.end(), [&](const CopiedEntry& child) {
                return child.name == name && isSameEntry(child.source, now);
            });
        if (!isCopiedFolder) {
            leftBehind.push_back(paths::join(path, name));
        }
    }
}

// A file linked more than once in the moved tree changes its change time
// with each of its names the removal takes away. The next name is judged
// against the time the file had right after that removal, read through a
// descriptor held on the file, so that a rewrite between two removals still
// keeps the names left.
class LinkedFiles {
  public:
    // Removes name in folder as removeIfAsCopied does.
    StepRemoval remove(int folder, const std::string& name, const std::string& path,
                       const struct stat& copied, const RemovalObserver& observer,
                       const std::string& setAsideKey) {
        if (copied.st_nlink <= 1) {
            return removeIfAsCopied(folder, name, path, copied, observer, setAsideKey);
        }
        const FileDescriptor held(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat before {};
        const bool isHeld =
            held.get() >= 0 && ::fstat(held.get(), &before) == 0 && isSameEntry(before, copied);
        const StepRemoval removal =
            removeIfAsCopied(folder, name, path, expected(copied), observer, setAsideKey);
        struct stat after {};
        if (removal.result == StepRemoval::Result::removed && isHeld &&
            ::fstat(held.get(), &after) == 0) {
            changeTimes_[key(copied)] = after.st_ctim;
        }
        return removal;
    }

  private:
    // The file as the removal expects to find it at its next name.
    struct stat expected(const struct stat& copied) const {
        struct stat now = copied;
        if (const auto known = changeTimes_.find(key(copied)); known != changeTimes_.end()) {
            now.st_ctim = known->second;
        }
        return now;
    }

    static std::pair<dev_t, ino_t> key(const struct stat& info) {
        return {info.st_dev, info.st_ino};
    }

    std::map<std::pair<dev_t, ino_t>, timespec> changeTimes_;
};

// The copied folders that stayed for what is in them, listed only once the
// whole removal is over: a save into a folder that stayed goes on while the
// rest of the tree is removed, and what it leaves there is listed too. Each
// is opened again by its path then, and a folder found there that is no
// longer the one that stayed is listed whole.
class StayedFolders {
  public:
    void add(const std::string& path, const struct stat& folder, const CopiedEntry& entry) {
        stayed_.push_back({path, folder, &entry});
    }

    void list(std::vector<std::string>& leftBehind) const {
        for (const auto& stayed : stayed_) {
            const FileDescriptor opened(::open(stayed.path.c_str(), walkedFolderFlags));
            struct stat now {};
            if (opened.get() >= 0 && ::fstat(opened.get(), &now) == 0 &&
                isSameEntry(now, stayed.folder)) {
                listWhatStayed(opened.get(), stayed.path, *stayed.entry, leftBehind);
            } else if (isEntryThere(AT_FDCWD, stayed.path)) {
                leftBehind.push_back(stayed.path);
            }
        }
    }

  private:
    struct Stayed {
        std::string path;
        struct stat folder;
        const CopiedEntry* entry;
    };
    std::vector<Stayed> stayed_;
};

// What a removal of the source goes on with, entry after entry.
struct Removal {
    const RemovalObserver& observer;
    const std::string& setAsideKey;
    LinkedFiles linked;
    StayedFolders stayed;
};

void removeCopied(int folder, const CopiedEntry& entry, const std::string& path,
                  std::vector<std::string>& leftBehind, Removal& removal) {
    if (!S_ISDIR(entry.source.st_mode)) {
        noteWhatStayed(folder, entry.name, path,
                       removal.linked.remove(folder, entry.name, path, entry.source,
                                             removal.observer, removal.setAsideKey),
                       leftBehind);
        return;
    }
    const FileDescriptor opened(::openat(folder, entry.name.c_str(), walkedFolderFlags));
    struct stat now {};
    if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !isSameEntry(now, entry.source)) {
        if (isEntryThere(folder, entry.name)) {
            leftBehind.push_back(path);
        }
        return;
    }
    for (auto child = entry.entries.rbegin(); child != entry.entries.rend(); ++child) {
        removeCopied(opened.get(), *child, paths::join(path, child->name), leftBehind, removal);
    }
    // A folder that still holds something keeps its name: it is not set aside
    // for a removal bound to fail.
    const auto names = folderNames(opened.get());
    const StepRemoval step =
        names && !names->empty()
            ? StepRemoval{StepRemoval::Result::kept, ENOTEMPTY, {}}
            : removeInOneStep(
                  folder, entry.name,
                  [&](const struct stat& there) { return isSameEntry(there, now); }, {},
                  removal.setAsideKey);
    if (step.result == StepRemoval::Result::kept &&
        (step.error == ENOTEMPTY || step.error == EEXIST)) {
        removal.stayed.add(path, now, entry);
        return;
    }
    noteWhatStayed(folder, entry.name, path, step, leftBehind);
}

}  // namespace

bool isAsCopied(const struct stat& copied, const struct stat& now) {
    return isSameEntry(copied, now) && copied.st_size == now.st_size &&
           isSameTime(copied.st_mtim, now.st_mtim) && isSameTime(copied.st_ctim, now.st_ctim);
}

StepRemoval removeIfAsCopied(int folder, const std::string& name, const std::string& path,
                             const struct stat& copied, const RemovalObserver& observer,
                             const std::string& setAsideKey) {
    return removeInOneStep(
        folder, name, [&](const struct stat& now) { return isAsCopied(copied, now); },
        [&] {
            if (observer) {
                observer(path);
            }
        },
        setAsideKey);
}

void noteWhatStayed(int folder, const std::string& name, const std::string& path,
                    const StepRemoval& removal, std::vector<std::string>& leftBehind) {
    switch (removal.result) {
        case StepRemoval::Result::kept:
            leftBehind.push_back(path);
            return;
        case StepRemoval::Result::stranded:
            leftBehind.push_back(
                paths::join(paths::deletingLastComponent(path), removal.strandedName));
            break;
        case StepRemoval::Result::removed:
        case StepRemoval::Result::absent:
            break;
    }
    if (isEntryThere(folder, name)) {
        leftBehind.push_back(path);
    }
}

void removeCopiedSource(int folder, const CopiedEntry& entry, const std::string& path,
                        std::vector<std::string>& leftBehind, const RemovalObserver& observer,
                        const std::string& setAsideKey) {
    Removal removal{observer, setAsideKey, {}, {}};
    removeCopied(folder, entry, path, leftBehind, removal);
    removal.stayed.list(leftBehind);
}

std::vector<std::string> finishCutRemoval(const std::string& source,
                                          const std::optional<FileIdentity>& item,
                                          const std::string& copy, const std::string& setAsideKey) {
    std::vector<std::string> leftBehind;
    const std::string folderPath = paths::deletingLastComponent(source);
    const std::string name = paths::lastComponent(source);
    const std::string copyName = paths::lastComponent(copy);
    const FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const FileDescriptor copyFolder(
        ::open(paths::deletingLastComponent(copy).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return {source};
    }
    const InodeNumbering numbering = InodeNumbering::ofDiskOf(folder.get());
    const auto volume = VolumeIdentity::ofDiskOf(folder.get());
    const auto isItem = [&](const struct stat& info) {
        return item && item->matches(FileIdentity::of(info, volume), numbering);
    };
    for (const auto& aside : folderNames(folder.get()).value_or(std::vector<std::string>{})) {
        struct stat info {};
        if (!isSetAsideName(aside, setAsideKey) ||
            ::fstatat(folder.get(), aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        const bool isOwn = isItem(info);
        const bool goes = S_ISDIR(info.st_mode)
                              ? ::unlinkat(folder.get(), aside.c_str(), AT_REMOVEDIR) == 0
                              : isOwn &&
                                    isCopiedFrom(copyFolder.get(), copyName, folder.get(), aside) &&
                                    ::unlinkat(folder.get(), aside.c_str(), 0) == 0;
        if (!goes &&
            !(isOwn && renameWithoutReplacing(folder.get(), aside, folder.get(), name) == 0)) {
            leftBehind.push_back(paths::join(folderPath, aside));
        }
    }
    struct stat now {};
    if (::fstatat(folder.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && isItem(now)) {
        const FileDescriptor opened(::openat(folder.get(), name.c_str(), walkedFolderFlags));
        const FileDescriptor copied(
            ::openat(copyFolder.get(), copyName.c_str(), walkedFolderFlags));
        if (S_ISDIR(now.st_mode) && opened.get() >= 0) {
            finishSetAsideWithin(opened.get(), copied.get(), source, setAsideKey, leftBehind);
        }
        leftBehind.push_back(source);
    }
    return leftBehind;
}

}  // namespace tandor
