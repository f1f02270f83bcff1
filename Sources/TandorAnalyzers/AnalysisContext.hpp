#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TandorCore/Date.hpp"
#include "TandorCore/HomePlaces.hpp"
#include "TandorCore/InstalledPackages.hpp"

namespace tandor {

// An AppImage among the installed applications.
struct InstalledAppImage {
    std::string path;
    // The name the list of installed applications gives it.
    std::string name;
    // The user made this copy the installed one: a desktop entry starts it.
    bool startedByDesktopEntry = false;
};

// What every analysis is given besides the tree.
struct AnalysisContext {
    // Every home-relative path of a rule is resolved through places. The Trash
    // is the places' freedesktop.org Trash.
    AnalysisContext(HomePlaces places, Date now, std::vector<std::string> installedApps,
                    InstalledPackages installedPackages = {});
    // The places as this process's environment and user-dirs.dirs give them.
    AnalysisContext(std::string_view home, Date now, std::vector<std::string> installedApps,
                    InstalledPackages installedPackages = {});

    HomePlaces places;
    // Normalised; the same as places.home().
    std::string home;
    // Never proposed, nor anything inside it or holding it: what lies there is
    // already on its way out.
    std::string trashFolder;
    // Never proposed either, nor anything inside or holding them: Tandor's own
    // cache folder and the folders where installed tools keep their Node
    // packages. Absolute; "*" stands for any run of characters in one name.
    std::vector<std::string> keptPlaces;
    // The moment of the analysis; every age and cut-off is measured from it.
    Date now;
    // Names of the installed applications, read by the installer rule only.
    std::vector<std::string> installedApps;
    // The AppImages among them, read by the installer rule only: an AppImage
    // in its folders is the application itself unless another copy of it is
    // installed elsewhere.
    std::vector<InstalledAppImage> installedAppImages;
    // The packages dpkg lists as installed, read by the installer rule only.
    InstalledPackages installedPackages;
};

}  // namespace tandor
