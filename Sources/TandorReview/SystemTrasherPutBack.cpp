#include <unistd.h>

#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/ResolvedPaths.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorReview/TrashInfoFile.hpp"

// The Trash's side of putting an item back: its info file, which says where
// the item came from, goes once the item is there again.

namespace tandor {

void SystemTrasher::forgetTrashInfo(const std::string& trashedPath,
                                    const std::string& originalPath) {
    if (paths::holdsNul(trashedPath) || paths::holdsNul(originalPath)) {
        return;
    }
    // A failure to remove leaves an info file that other Trash tools list as an
    // item whose file is gone; the item is back in its place all the same.
    const auto infoPath = infoPathFor(trashedPath);
    if (infoPath && infoDescribes(*infoPath, originalPath)) {
        ::unlink(infoPath->c_str());
    }
}

bool SystemTrasher::infoDescribes(const std::string& infoPath, const std::string& originalPath) {
    try {
        return trashInfoHoldsAny(infoPath, {trashInfoPathLine(absolutePath(originalPath))});
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace tandor
