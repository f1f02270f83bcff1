/*
 * Lists the applications installed in a set of places. It finds bundles in the application folders
 * or one level below them, AppImages in those folders, and AppImages anywhere in the scanned tree
 * outside the trash. AppImages are matched to desktop entries by the real path of the program each
 * entry starts, which gives them a name, icon and entry path. The desktop entries are read once,
 * at the first AppImage found, and the result is sorted by name with the given order.
 */
#include "TandorApps/InstalledApps.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "TandorApps/AppImageFile.hpp"
#include "TandorApps/DesktopEntry.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor::InstalledApps {
namespace {

// Desktop entries by the real path of the program they start.
using EntriesByProgram = std::map<std::string, DesktopEntry>;

constexpr std::string_view desktopSuffix = ".desktop";

// Whether a folder is at path, following a symbolic link.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isBundleName(const std::string& name) {
    return name.ends_with(".app");
}

void appendIfReadable(const std::string& path, std::vector<AppBundle>& apps) {
    if (auto app = AppBundle::read(path)) {
        apps.push_back(std::move(*app));
    }
}

// The bundles directly inside subfolder; nothing deeper.
void appendBundlesInside(const std::string& subfolder, std::vector<AppBundle>& apps) {
    const auto names = folderNames(subfolder);
    if (!names) {
        return;
    }
    for (const auto& name : *names) {
        if (isBundleName(name)) {
            appendIfReadable(paths::join(subfolder, name), apps);
        }
    }
}

// Names are sorted first, so when several entries start the same program, try_emplace keeps the
// one whose file name sorts first. Example: a.desktop and b.desktop both starting /usr/bin/x keep
// a.desktop. A name that is only ".desktop" is skipped, and an unlisted folder gives no entries.
EntriesByProgram entriesByProgram(const Places& places) {
    EntriesByProgram entries;
    if (places.desktopEntryFolder.empty()) {
        return entries;
    }
    auto names = folderNames(places.desktopEntryFolder).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        if (name.size() <= desktopSuffix.size() || !name.ends_with(desktopSuffix)) {
            continue;
        }
        auto entry = DesktopEntry::read(paths::join(places.desktopEntryFolder, name));
        const auto file = entry && entry->program
                              ? DesktopEntry::programFile(*entry->program, places.programFolders)
                              : std::nullopt;
        if (file) {
            entries.try_emplace(*file, std::move(*entry));
        }
    }
    return entries;
}

// programFile with no folders resolves an absolute path through realPath, so an AppImage reached
// through a link finds the entry made for its target. Without an entry, the bundle id and the name
// both come from the file name. An entry supplies the id, a nonempty name, the icon and the entry
// path.
AppBundle appImage(const std::string& path, const EntriesByProgram& entries) {
    const auto file = DesktopEntry::programFile(path, {});
    const auto found = file ? entries.find(*file) : entries.end();
    auto fileName = AppImageFile::nameFromFileName(paths::lastComponent(path));
    AppBundle app{path,
                  fileName,
                  fileName,
                  std::nullopt,
                  false,
                  std::nullopt,
                  AppBundle::Kind::appImage,
                  std::nullopt};
    if (found != entries.end()) {
        const auto& entry = found->second;
        app.bundleID = entry.id;
        if (!entry.name.empty()) {
            app.name = entry.name;
        }
        app.iconFile = entry.icon;
        app.desktopEntry = entry.path;
    }
    return app;
}

// The files of the tree named like AppImages, outside trashFolder. The walk
// keeps its own stack: a tree may be thousands of folders deep.
std::vector<std::string> appImagePathsIn(const FileNodePtr& tree, const std::string& trashFolder) {
    std::vector<std::string> found;
    std::vector<const FileNode*> folders;
    if (tree) {
        folders.push_back(tree.get());
    }
    while (!folders.empty()) {
        const FileNode* folder = folders.back();
        folders.pop_back();
        for (const auto& child : folder->children()) {
            if (child->isDirectory()) {
                // Comparing paths skips the trash folder itself and so everything below it.
                if (child->path() != trashFolder) {
                    folders.push_back(child.get());
                }
            } else if (AppImageFile::hasAppImageExtension(child->name())) {
                found.push_back(child->path());
            }
        }
    }
    return found;
}

}  // namespace

// Compares lower-cased composed forms, so letter case and composed against decomposed accents do
// not change the order.
bool defaultNameOrder(const std::string& a, const std::string& b) {
    return unicode::lowercased(unicode::composed(a)) < unicode::lowercased(unicode::composed(b));
}

// The PATH folders become the program folders for desktop entries. A null tree means no AppImages
// are looked for beyond the application folders.
Places defaultPlaces(const HomePlaces& home, FileNodePtr tree) {
    Places places{{"/Applications", paths::join(home.home(), "Applications"),
                   paths::join(home.home(), ".local/bin"), paths::join(home.home(), "bin"),
                   paths::join(home.home(), "AppImages")},
                  paths::join(home.dataHome(), "applications"),
                  HomePlaces::folderList("PATH"),
                  std::move(tree),
                  home.trashFolder()};
    return places;
}

std::vector<AppBundle> list(const Places& places, const NameOrder& order) {
    std::vector<AppBundle> apps;
    // Read at the first AppImage only: most homes hold none.
    std::optional<EntriesByProgram> entries;
    std::set<std::string> appImagesFound;
    const auto appendAppImage = [&](const std::string& path) {
        // An AppImage met both in a folder and in the tree is listed once, keyed by the path
        // string as given.
        if (!appImagesFound.insert(path).second) {
            return;
        }
        if (!entries) {
            entries = entriesByProgram(places);
        }
        apps.push_back(appImage(path, *entries));
    };
    for (const auto& folder : places.folders) {
        const auto names = folderNames(folder);
        if (!names) {
            continue;
        }
        for (const auto& name : *names) {
            const auto path = paths::join(folder, name);
            // A name ending in .app is tried as a bundle. Other folders are searched one level
            // deep, and only the remaining entries are checked for the AppImage mark, whatever
            // their name. A link to an AppImage fails that check because isAppImage does not
            // follow links.
            if (isBundleName(name)) {
                appendIfReadable(path, apps);
            } else if (isFolder(path)) {
                appendBundlesInside(path, apps);
            } else if (AppImageFile::isAppImage(path)) {
                appendAppImage(path);
            }
        }
    }
    // Files in the tree need both the .AppImage name and the mark.
    for (const auto& path : appImagePathsIn(places.tree, places.trashFolder)) {
        if (AppImageFile::isAppImage(path)) {
            appendAppImage(path);
        }
    }
    // Stable, so apps whose names compare equal keep the order they were found in: the folders in
    // places order first, then the tree.
    std::stable_sort(apps.begin(), apps.end(), [&order](const AppBundle& a, const AppBundle& b) {
        return order(a.name, b.name);
    });
    return apps;
}

}  // namespace tandor::InstalledApps
