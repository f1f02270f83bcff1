#include "TandorReview/SourceRemoval.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/FolderEntries.hpp"

namespace tandor {
namespace {

bool isSameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Lists what kept a copied folder from being removed: everything in it but a
// copied folder that still is the one copied, whose own removal listed what
// of it stayed; the folder itself when it cannot be read.
void listWhatStayed(int folder, const std::string& path, const CopiedEntry& entry,
                    std::vector<std::string>& leftBehind) {
    const auto names = entryNamesIn(folder);
    if (!names) {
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

}  // namespace

bool isAsCopied(const struct stat& copied, const struct stat& now) {
    return isSameEntry(copied, now) && copied.st_size == now.st_size &&
           isSameTime(copied.st_mtim, now.st_mtim) &&
           (copied.st_nlink > 1 || isSameTime(copied.st_ctim, now.st_ctim));
}

StepRemoval removeIfAsCopied(int folder, const std::string& name, const std::string& path,
                             const struct stat& copied, const RemovalObserver& observer) {
    return removeInOneStep(
        folder, name, [&](const struct stat& now) { return isAsCopied(copied, now); },
        [&] {
            if (observer) {
                observer(path);
            }
        });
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
                        std::vector<std::string>& leftBehind, const RemovalObserver& observer) {
    if (!S_ISDIR(entry.source.st_mode)) {
        noteWhatStayed(folder, entry.name, path,
                       removeIfAsCopied(folder, entry.name, path, entry.source, observer),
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
        removeCopiedSource(opened.get(), *child, paths::join(path, child->name), leftBehind,
                           observer);
    }
    // A folder that still holds something keeps its name: it is not set aside
    // for a removal bound to fail.
    const auto names = entryNamesIn(opened.get());
    const StepRemoval removal =
        names && !names->empty()
            ? StepRemoval{StepRemoval::Result::kept, ENOTEMPTY, {}}
            : removeInOneStep(folder, entry.name,
                              [&](const struct stat& there) { return isSameEntry(there, now); });
    if (removal.result == StepRemoval::Result::kept &&
        (removal.error == ENOTEMPTY || removal.error == EEXIST)) {
        listWhatStayed(opened.get(), path, entry, leftBehind);
        return;
    }
    noteWhatStayed(folder, entry.name, path, removal, leftBehind);
}

}  // namespace tandor
