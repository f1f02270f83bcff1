/*
 * Works out where an item is to go and moves it there without replacing anything. destination
 * normalizes both paths lexically, refuses a missing source, a move into the folder the item is
 * already in, and a move into the item itself, creates the folder, and then picks a free name with
 * freeName. move pairs destination with moveItem. moveItem first tries a single no-replace rename.
 * Only when that rename fails with EXDEV does it copy across file systems through CrossDeviceMove.
 */
#include "TandorReview/FileMover.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/KeptAsideNames.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/MoveError.hpp"

namespace tandor {

std::string FileMover::freeName(std::string_view name, std::string_view folder) {
    std::string candidate = paths::join(folder, name);
    if (!exists(candidate)) {
        return candidate;
    }
    const std::string extension = paths::extension(name);
    const std::string_view stem =
        extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    // There is no upper bound, so the loop ends only on a free name. Numbering starts at 2 because
    // the plain name already stands for the first copy.
    for (unsigned long long number = 2;; ++number) {
        std::string numbered = std::string(stem) + " " + std::to_string(number);
        if (!extension.empty()) {
            numbered += "." + extension;
        }
        candidate = paths::join(folder, numbered);
        if (!exists(candidate)) {
            return candidate;
        }
    }
}

bool FileMover::exists(const std::string& path) {
    struct stat info {};
    // errno is read only when lstat failed. Only ENOENT and ENOTDIR mean nothing is there; any
    // other failure, such as EACCES, counts as taken.
    return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string FileMover::destination(const std::string& source, const std::string& folder) const {
    paths::refuseNul(source, "Cannot move");
    paths::refuseNul(folder, "Cannot move");
    const std::string cleanSource = paths::lexicallyNormal(source);
    const std::string cleanFolder = paths::lexicallyNormal(folder);
    // Existence is tested on the normalized path, but the error names source as the caller passed
    // it.
    if (!exists(cleanSource)) {
        throw MoveError::sourceMissing(source);
    }
    // For example, "/a/b/x" moved into "/a/b" has "/a/b" as its parent and is refused.
    if (paths::deletingLastComponent(cleanSource) == cleanFolder) {
        throw MoveError::alreadyThere(source);
    }
    // This refuses "/a/x" moved into "/a/x" or into "/a/x/y".
    if (cleanFolder == cleanSource || paths::isInside(cleanFolder, cleanSource)) {
        throw MoveError::intoItself(source);
    }
    // Folders are created only once every check has passed, so a refused move creates nothing.
    createFolders(cleanFolder);
    // The name is free when checked; moveItem still never replaces, so a name taken meanwhile ends
    // in FileError(EEXIST).
    return freeName(paths::lastComponent(cleanSource), cleanFolder);
}

MoveOutcome FileMover::move(const std::string& source, const std::string& folder) const {
    const std::string target = destination(source, folder);
    // destination returns only the target, so the source is normalized again here to match what
    // was checked.
    return moveItem(paths::lexicallyNormal(source), target);
}

MoveOutcome FileMover::moveItem(const std::string& from, const std::string& to,
                                const CrossDeviceMove::Witness& witness) {
    paths::refuseNul(from, "Cannot move");
    paths::refuseNul(to, "Cannot move");
    {
        // An old name a disk without the no-replace rename made it keep aside
        // is what stayed where the item was.
        const KeptAsideNames aside;
        // Only the callback is set, and it forwards to witness.reserving when one is given. The
        // lists keptFromOthers and keptInPart start empty and are read back after a successful
        // rename.
        Reservation reservation{[&] {
                                    if (witness.reserving) {
                                        witness.reserving();
                                    }
                                },
                                {},
                                {},
                                {}};
        if (renameWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to,
                                   WithoutOneStep::renameOntoReservation, &reservation) == 0) {
            return {to, aside.names(), std::move(reservation.keptFromOthers),
                    std::move(reservation.keptInPart)};
        }
    }
    // errno still holds the rename's failure. Anything other than a cross-device refusal, EEXIST
    // included, is thrown naming both paths.
    if (errno != EXDEV) {
        throw FileError("Cannot move " + from + " to", to, errno);
    }
    // Across file systems the item is copied and the copy renamed into place, with the same
    // witness told of each step.
    return CrossDeviceMove(from, to, {}, witness).run();
}

}  // namespace tandor
