/*
 * Ties an application to entries of a fixed table of locations and turns those entries into
 * measured Leftovers. leftovers builds the app's lower-cased signature once, resolves each table
 * row to its folders through HomePlaces, lists each folder, and lets decide pick a match rule and
 * a safety level for each entry. Before anything is measured, it drops paths that are or hold a
 * base folder, protected places, and paths already found, so each path is measured at most once.
 * The result is sorted by size; the sort is stable, so ties keep table order, then listing order.
 */
#include "TandorApps/LeftoverFinder.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "TandorApps/MeasuredBytes.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

struct Location {
    // A place path (HomePlaces::resolve): relative to the home folder, or
    // below one of the platform's base folders.
    std::string_view folder;
    std::string_view title;
    // Entries may also match by the application's names.
    bool byName;
    // Of entries matched by bundle identifier.
    SafetyLevel safety;
    std::string_view reason;
};

// Row order matters twice: it is the tie order after sorting by size, and a path reached under two
// rows keeps the first row's title, reason and decision. Several rows share one title, such as the
// two Caches rows.
constexpr std::array<Location, 19> locations{{
    {"Library/Application Support", "Application Support", true, SafetyLevel::needsReview,
     "Data the app created. May include documents or libraries you want to keep."},
    {"Library/Containers", "Containers", false, SafetyLevel::needsReview,
     "The app's sandbox, with its data and settings."},
    {"Library/Group Containers", "Group Containers", false, SafetyLevel::needsReview,
     "Data shared between apps of the same developer. Other apps may still use it."},
    {"Library/Preferences", "Preferences", false, SafetyLevel::needsReview,
     "The app's settings. Only needed if you install it again."},
    {"Library/Preferences/ByHost", "Preferences", false, SafetyLevel::needsReview,
     "The app's settings for this Mac. Only needed if you install it again."},
    {"Library/Application Scripts", "Application Scripts", false, SafetyLevel::regenerable,
     "Scripts folder the system creates for sandboxed apps."},
    {"Library/Caches", "Caches", true, SafetyLevel::regenerable,
     "Temporary data. Not needed without the app."},
    {"Library/HTTPStorages", "Web storage", false, SafetyLevel::regenerable,
     "Cookies and web data the app stored."},
    {"Library/WebKit", "Web storage", false, SafetyLevel::regenerable,
     "Web content cache of the app."},
    {"Library/Cookies", "Cookies", false, SafetyLevel::regenerable, "Cookies the app stored."},
    {"Library/Saved Application State", "Saved window state", false, SafetyLevel::regenerable,
     "Window positions macOS restores when the app opens."},
    {"Library/Logs", "Logs", true, SafetyLevel::regenerable,
     "Log files. Only useful for debugging the app."},
    {"Library/LaunchAgents", "Login items", false, SafetyLevel::needsReview,
     "Starts a helper of the app at login. Without the app it only fails in the background."},
    {"$XDG_CONFIG_HOME", "Configuration", true, SafetyLevel::needsReview,
     "The app's settings; some apps keep all their data here too."},
    {"$XDG_DATA_HOME", "App data", true, SafetyLevel::needsReview,
     "Data the app created. May include documents or libraries you want to keep."},
    {"$XDG_CACHE_HOME", "Caches", true, SafetyLevel::regenerable,
     "Temporary data. Not needed without the app."},
    {"$XDG_STATE_HOME", "State", true, SafetyLevel::needsReview,
     "History, logs and window state the app keeps between runs."},
    {".var/app", "Flatpak sandbox", false, SafetyLevel::needsReview,
     "The app's sandbox, with its data and settings."},
    {"$XDG_DATA_HOME/applications", "Menu entry", false, SafetyLevel::needsReview,
     "Shows the app in the applications menu. Without the app it starts nothing."},
}};

// What ties one application to entries: its identifier and names, lower-cased.
struct Signature {
    // Absent when the application has no identifier of its own.
    std::optional<std::string> identifier;
    std::vector<std::string> names;
};

// Both identifier and names are lower-cased here because decide compares them with the lower-cased
// entry name; an app without its own identifier can only match by name.
Signature signatureOf(const AppBundle& app) {
    Signature signature{
        app.hasOwnIdentifier() ? std::optional(unicode::lowercased(app.bundleID)) : std::nullopt,
        {}};
    for (const auto& name : app.folderNames()) {
        signature.names.push_back(unicode::lowercased(name));
    }
    return signature;
}

// A settings file of the configuration folder named after one of the
// lower-cased names, as many apps keep their settings beside their folder:
// "kritarc", "editor.conf", "editor.ini".
bool isSettingsFileOf(const std::string& entry, const std::vector<std::string>& names) {
    // After the name, the rest must be exactly one ending: with names {"krita"}, "kritarc" leaves
    // "rc" and matches, while "kritarc.bak" leaves "rc.bak" and does not. starts_with is checked
    // first, so substr never starts past the end of entry.
    constexpr std::array<std::string_view, 3> endings{"rc", ".conf", ".ini"};
    return std::any_of(names.begin(), names.end(), [&entry, &endings](const std::string& name) {
        return entry.starts_with(name) &&
               std::find(endings.begin(), endings.end(),
                         std::string_view(entry).substr(name.size())) != endings.end();
    });
}

struct Decision {
    Leftover::Match match;
    SafetyLevel safety;
};

// The first rule that ties the lower-cased entry name to the application.
std::optional<Decision> decide(const std::string& entry, const Signature& signature,
                               const Location& location) {
    const auto& identifier = signature.identifier;
    // With identifier "com.example.editor": "com.example.editor" and "com.example.editor.plist"
    // match, but "com.example.editorx" does not, since the dot is required. Only the Group
    // Containers row also accepts the identifier as a dotted ending, as in
    // "team.com.example.editor".
    const bool carriesIdentifier =
        identifier &&
        (entry == *identifier || entry.starts_with(*identifier + ".") ||
         (location.folder.ends_with("Group Containers") && entry.ends_with("." + *identifier)));
    // A bundleID match takes the row's own safety, so it is regenerable in Caches and needsReview
    // in Application Support.
    if (carriesIdentifier) {
        return Decision{Leftover::Match::bundleID, location.safety};
    }
    // A name match is needsReview whatever the row says, so a name match in Caches is not
    // regenerable. It is tried only when no identifier rule matched.
    if (location.byName &&
        std::find(signature.names.begin(), signature.names.end(), entry) != signature.names.end()) {
        return Decision{Leftover::Match::name, SafetyLevel::needsReview};
    }
    // Only the configuration-folder row tries settings files, and only after the exact-name rule
    // has failed.
    if (location.folder == "$XDG_CONFIG_HOME" && isSettingsFileOf(entry, signature.names)) {
        return Decision{Leftover::Match::name, SafetyLevel::needsReview};
    }
    return std::nullopt;
}

struct Candidate {
    std::string path;
    Decision decision;
};

// The entries of folder that the location's rules tie to the application, in
// listing order; none when the folder cannot be listed.
std::vector<Candidate> candidatesIn(const std::string& folder, const Location& location,
                                    const Signature& signature) {
    std::vector<Candidate> candidates;
    // A folder that cannot be listed yields no names, so that location is skipped rather than
    // failing the search.
    for (const auto& name : folderNames(folder).value_or(std::vector<std::string>{})) {
        // Only the decision uses the lower-cased name; the path keeps the name as listed, so
        // "Krita" stays "Krita" in the path.
        if (const auto decision = decide(unicode::lowercased(name), signature, location)) {
            candidates.push_back({paths::join(folder, name), *decision});
        }
    }
    return candidates;
}

// Holding matters as much as being equal: if the configuration home were "~/Library/Application
// Support/editor", an entry "editor" matched in Application Support would hold it and so be
// refused.
bool isOrHolds(const std::string& path, const std::string& folder) {
    return path == folder || paths::isInside(folder, path);
}

}  // namespace

// The home is normalised before the HomePlaces are derived from it.
LeftoverFinder::LeftoverFinder(std::string_view home)
    : LeftoverFinder(HomePlaces(FileNode::normalize(home))) {
}

LeftoverFinder::LeftoverFinder(HomePlaces places) : places_(std::move(places)) {
    const auto& home = places_.home();
    // The home, the four XDG homes, the Flatpak folder and the menu-entry folder. Their entries
    // may be leftovers, but mayPropose refuses any path equal to or holding one of them.
    baseFolders_ = {home,
                    places_.cacheHome(),
                    places_.configHome(),
                    places_.dataHome(),
                    places_.stateHome(),
                    paths::join(home, ".var/app"),
                    paths::join(places_.dataHome(), "applications")};
}

bool LeftoverFinder::mayPropose(const std::string& path) const {
    const auto isOrHoldsIt = [&path](const std::string& folder) { return isOrHolds(path, folder); };
    return std::none_of(baseFolders_.begin(), baseFolders_.end(), isOrHoldsIt) &&
           !protectedPlaceOf(path, places_);
}

std::vector<Leftover> LeftoverFinder::leftovers(const AppBundle& app) const {
    const auto signature = signatureOf(app);
    std::vector<Leftover> found;
    // Guards against a path reached through two rows whose folders resolve to the same place; only
    // the first sighting is kept.
    std::unordered_set<std::string> seen;
    for (const auto& location : locations) {
        for (const auto& folder : places_.resolve(location.folder)) {
            for (auto& [path, decision] : candidatesIn(folder, location, signature)) {
                // The checks short-circuit, so a refused path is never added to seen, and both run
                // before measuring, which walks the whole entry.
                if (!mayPropose(path) || !seen.insert(path).second) {
                    continue;
                }
                // Gives 0 when the entry cannot be measured; such entries sort last.
                const auto bytes = measuredBytes(path);
                found.push_back(Leftover{std::move(path), bytes, std::string(location.title),
                                         decision.match, decision.safety,
                                         std::string(location.reason)});
            }
        }
    }
    // Descending by bytes. Because the sort is stable, equal sizes keep table order, then listing
    // order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Leftover& a, const Leftover& b) { return a.bytes > b.bytes; });
    return found;
}

}  // namespace tandor
