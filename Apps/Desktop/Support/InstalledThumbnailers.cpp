/*
 * Reads the ".thumbnailer" files in each data folder's "thumbnailers" folder, earlier folders
 * first and names sorted within a folder. It then maps each MIME type to the index of the first
 * thumbnailer that lists it. Types are keyed by their canonical name from QMimeDatabase, so an
 * alias listed in a file matches the name a lookup asks for.
 */
#include "Support/InstalledThumbnailers.hpp"

#include <QMimeDatabase>
#include <algorithm>
#include <set>

#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

constexpr std::string_view suffix = ".thumbnailer";

std::vector<std::string> thumbnailerNames(const std::string& folder) {
    auto names = folderNames(folder).value_or(std::vector<std::string>{});
    std::erase_if(names, [](const std::string& name) {
        // A name that is only the suffix is dropped, and a folder that cannot be listed counts as
        // empty.
        return name.size() <= suffix.size() || !name.ends_with(suffix);
    });
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

InstalledThumbnailers::InstalledThumbnailers(const std::vector<std::string>& dataFolders,
                                             const std::vector<std::string>& programFolders) {
    std::set<std::string> seen;
    for (const auto& dataFolder : dataFolders) {
        const auto folder = paths::join(dataFolder, "thumbnailers");
        for (const auto& name : thumbnailerNames(folder)) {
            // Only the first file of a name is read: one in an earlier data folder hides
            // same-named files in later folders, even when reading it fails.
            if (!seen.insert(name).second) {
                continue;
            }
            if (auto thumbnailer = Thumbnailer::read(paths::join(folder, name), programFolders)) {
                thumbnailers_.push_back(std::move(*thumbnailer));
            }
        }
    }
    const QMimeDatabase types;
    for (std::size_t index = 0; index < thumbnailers_.size(); ++index) {
        for (const auto& listed : thumbnailers_[index].mimeTypes) {
            const QString name = QString::fromStdString(listed);
            const QMimeType type = types.mimeTypeForName(name);
            const QString canonical = type.isValid() ? type.name() : name;
            // The earliest thumbnailer keeps a type, and later ones listing it do not replace it.
            if (!byType_.contains(canonical)) {
                byType_.insert(canonical, index);
            }
        }
    }
}

const Thumbnailer* InstalledThumbnailers::forType(const QString& mimeType) const {
    const auto found = byType_.constFind(mimeType);
    // The returned pointer addresses thumbnailers_ directly and stays valid as long as this
    // object, since the vector only grows during construction.
    return found != byType_.constEnd() ? &thumbnailers_[*found] : nullptr;
}

}  // namespace tandor
