#include "TandorCore/ProtectedPlace.hpp"

#include <functional>
#include <vector>

#include "TandorCore/DiskTrash.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor {
namespace {

// An existing path with its links resolved, else as written.
std::string resolved(const std::string& path) {
    return paths::realPath(path).value_or(path);
}

// The item that would move: its folder resolved, its own name kept.
std::string resolvedItem(const std::string& path) {
    if (path == "/") {
        return path;
    }
    return paths::join(resolved(paths::deletingLastComponent(path)), paths::lastComponent(path));
}

// A place as written and with its links resolved.
std::vector<std::string> spellingsOf(const std::string& place) {
    const std::string written = FileNode::normalize(place);
    return {written, resolved(written)};
}

bool holds(const std::string& item, const std::string& folder) {
    return paths::isInside(folder, item);
}

bool isOrLiesIn(const std::string& item, const std::string& folder) {
    return item == folder || paths::isInside(item, folder);
}

bool touches(const std::string& item, const std::string& folder) {
    return isOrLiesIn(item, folder) || holds(item, folder);
}

// The home Trash as written and resolved, and the Trash of the disk that holds
// the real item's folder when that folder can be read: the one it would go to
// were its disk not the home Trash's.
std::vector<std::string> trashesFor(const std::string& realItem) {
    std::vector<std::string> trashes = spellingsOf(homeTrashPath());
    try {
        const std::string folder = paths::deletingLastComponent(realItem);
        trashes.push_back(diskTrashPath(folder, deviceOf(folder)));
    } catch (const FileError&) {
        // A folder that cannot be read holds no Trash to wreck.
    }
    return trashes;
}

// Whether test holds for a spelling of the item and one of the places.
template <typename Test>
bool any(const std::vector<std::string>& items, const std::vector<std::string>& places, Test test) {
    for (const auto& item : items) {
        for (const auto& place : places) {
            if (test(item, place)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::optional<ProtectedPlace> protectedPlaceOf(const std::string& path) {
    const std::vector<std::string> items{path, resolvedItem(path)};
    const auto home = spellingsOf(homeFolderPath());
    if (any(items, home, std::equal_to<>())) {
        return ProtectedPlace::homeFolder;
    }
    if (any(items, home, holds)) {
        return ProtectedPlace::holdsHomeFolder;
    }
    if (any(items, spellingsOf(supportFolderPath()), touches) ||
        any(items, spellingsOf(cacheFolderPath()), isOrLiesIn)) {
        return ProtectedPlace::ownData;
    }
    if (any(items, trashesFor(items.back()), touches)) {
        return ProtectedPlace::trash;
    }
    return std::nullopt;
}

}  // namespace tandor
