/*
 * Joins the Trash folder with files/ and info/ and maps item names to info file names and back, by
 * string work alone.
 */
#include "TandorReview/TrashPaths.hpp"

#include <utility>

#include "TandorCore/Paths.hpp"

namespace tandor {

TrashPaths::TrashPaths(std::string trash) : trash_(std::move(trash)) {
}

std::string TrashPaths::files() const {
    return paths::join(trash_, filesName);
}

std::string TrashPaths::info() const {
    return paths::join(trash_, infoName);
}

std::string TrashPaths::item(std::string_view name) const {
    return paths::join(files(), name);
}

std::string TrashPaths::infoFile(std::string_view name) const {
    return paths::join(info(), infoFileName(name));
}

std::string TrashPaths::infoFileName(std::string_view name) {
    return std::string(name) + std::string(infoSuffix);
}

std::optional<std::string> TrashPaths::itemName(std::string_view infoFileName) {
    // ".trashinfo" alone gives nothing; "a.trashinfo" gives "a".
    if (infoFileName.size() <= infoSuffix.size() || !infoFileName.ends_with(infoSuffix)) {
        return std::nullopt;
    }
    infoFileName.remove_suffix(infoSuffix.size());
    return std::string(infoFileName);
}

std::optional<std::string> TrashPaths::infoPathOf(std::string_view itemPath) {
    const std::string files = paths::deletingLastComponent(itemPath);
    if (paths::lastComponent(files) != filesName) {
        return std::nullopt;
    }
    // "/T/files/x" gives "/T/info/x.trashinfo"; "/T/other/x" gives nothing, since its parent is
    // not named files.
    return TrashPaths(paths::deletingLastComponent(files)).infoFile(paths::lastComponent(itemPath));
}

}  // namespace tandor
