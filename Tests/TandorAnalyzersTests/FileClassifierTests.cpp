/*
 * Tests for FileClassifier, which judges folders and files from their names alone, with no disk
 * access. folderMatch takes a folder's full path, its last component, the names beside it and the
 * names inside it. It answers with no match, with a match owned wholly by one owner of one kind,
 * or with a "holding" match for a folder on the way to one. fileKind sorts a single file name,
 * topFolder finds the first component below the home folder, and appName shortens a dotted
 * identifier. Every classifier is built from HomePlaces, either from a home path or read through a
 * lookup of environment variables, and each test walks a table of cases, streaming the input into
 * the failure message.
 */
#include <gtest/gtest.h>

#include <map>

#include "TandorAnalyzers/FileClassifier.hpp"

namespace tandor {

// Names a match in a failure message.
void PrintTo(const FileClassifier::FolderMatch& match, std::ostream* stream) {
    *stream << rawValue(match.kind) << " of " << match.owner << (match.whole ? "" : ", holding");
}

namespace {

using Match = std::optional<FileClassifier::FolderMatch>;

// One row of a folder table: the folder path, the names beside it, the expected match and the
// names inside it. contents defaults to empty, so most rows give only three fields.
struct FolderCase {
    std::string path;
    std::vector<std::string_view> siblings;
    Match expected;
    std::vector<std::string_view> contents = {};
};

// The table covers three ways to match. Known places below home match by where they sit. Bundle
// folders match by their extension, with case ignored, as Editor.APP shows. Build folders match by
// a marker beside them, and the owner is the parent folder's name. Marker names are compared
// exactly: Cargo.toml beside target matches but cargo.toml does not, and settings.gradle alone
// does not mark a build folder. A folder holding CMakeCache.txt is a build folder whatever stands
// beside it. When it also holds CMakeLists.txt, as in the engine sources case, it gives no match.
TEST(FileClassifierTest, FolderMatchFollowsPlaceBundleAndBuildFolderSteps) {
    // The home is given with a trailing slash here, and a path written with "//" and "/./" still
    // matches, so both sides are normalised before they are compared.
    const FileClassifier classifier(HomePlaces("/home/ana/"));
    // A place matches only the folder it names: the Trash folder matches, but its files child, a
    // folder deeper than Library/<place>/<app> and any unlisted Library folder all give nullopt.
    // Container folders such as .cache, .var/app and snap give nullopt themselves, and only each
    // child belongs to one application.
    const std::vector<FolderCase> cases{
        {"/home/ana/.local/share/Trash", {}, FileClassifier::FolderMatch{FileKind::trash, "Trash"}},
        {"/home/ana/.local/share/Trash/files", {}, std::nullopt},
        {"/home/ana/.Trash", {}, std::nullopt},
        {"/home/ana/.cache/huggingface",
         {},
         FileClassifier::FolderMatch{FileKind::aiModels, "Hugging Face"}},
        {"/home/ana//Library/./Mail", {}, FileClassifier::FolderMatch{FileKind::messaging, "Mail"}},
        {"/home/ana/Library/Caches/com.tinyspeck.slackmacgap",
         {},
         FileClassifier::FolderMatch{FileKind::messaging, "Slack"}},
        {"/home/ana/Library/Caches/com.apple.Safari",
         {},
         FileClassifier::FolderMatch{FileKind::appCaches, "Safari"}},
        {"/home/ana/Library/Application Support/Code",
         {},
         FileClassifier::FolderMatch{FileKind::appData, "Code"}},
        {"/home/ana/Library/Group Containers/group.net.whatsapp.WhatsApp.shared",
         {},
         FileClassifier::FolderMatch{FileKind::messaging, "WhatsApp"}},
        {"/home/ana/Library/Containers/com.valvesoftware.steam",
         {},
         FileClassifier::FolderMatch{FileKind::games, "Steam"}},
        {"/home/ana/Library/Developer",
         {},
         FileClassifier::FolderMatch{FileKind::developerTools, "Xcode"}},
        {"/home/ana/Virtual Machines.localized",
         {},
         FileClassifier::FolderMatch{FileKind::virtualMachines, "VMware Fusion"}},
        // The same kinds of folders where programs keep them here.
        {"/home/ana/.cache/mozilla",
         {},
         FileClassifier::FolderMatch{FileKind::appCaches, "mozilla"}},
        {"/home/ana/.cache/com.discordapp.Discord",
         {},
         FileClassifier::FolderMatch{FileKind::messaging, "Discord"}},
        {"/home/ana/.config/Code", {}, FileClassifier::FolderMatch{FileKind::appData, "Code"}},
        {"/home/ana/.config/Slack", {}, FileClassifier::FolderMatch{FileKind::messaging, "Slack"}},
        {"/home/ana/.local/share/Steam", {}, FileClassifier::FolderMatch{FileKind::games, "Steam"}},
        {"/home/ana/.local/share/TelegramDesktop",
         {},
         FileClassifier::FolderMatch{FileKind::messaging, "Telegram"}},
        {"/home/ana/VirtualBox VMs",
         {},
         FileClassifier::FolderMatch{FileKind::virtualMachines, "VirtualBox"}},
        {"/home/ana/vmware", {}, FileClassifier::FolderMatch{FileKind::virtualMachines, "VMware"}},
        {"/home/ana/.local/share/gnome-boxes",
         {},
         FileClassifier::FolderMatch{FileKind::virtualMachines, "GNOME Boxes"}},
        {"/home/ana/.local/share/libvirt",
         {},
         FileClassifier::FolderMatch{FileKind::virtualMachines, "libvirt"}},
        {"/home/ana/.docker", {}, FileClassifier::FolderMatch{FileKind::virtualMachines, "Docker"}},
        {"/home/ana/.local/share/fonts", {}, FileClassifier::FolderMatch{FileKind::fonts, "Fonts"}},
        {"/home/ana/.pyenv", {}, FileClassifier::FolderMatch{FileKind::developerTools, "pyenv"}},
        {"/home/ana/.local/share/fnm",
         {},
         FileClassifier::FolderMatch{FileKind::developerTools, "fnm"}},
        // Only the children of those folders belong to one application each.
        {"/home/ana/.cache", {}, std::nullopt},
        {"/home/ana/.cache/mozilla/firefox", {}, std::nullopt},
        {"/home/ana/.var/app", {}, std::nullopt},
        {"/home/ana/snap", {}, std::nullopt},
        {"/home/ana/.var/other/org.gnome.Builder", {}, std::nullopt},
        {"/home/ana/.local/state/wireplumber", {}, std::nullopt},
        // Deeper than Library/<place>/<app>, or another Library folder: no path match.
        {"/home/ana/Library/Caches/com.apple.Safari/WebKit", {}, std::nullopt},
        {"/home/ana/Library/Developer/Xcode", {}, std::nullopt},
        {"/home/ana/Library/Preferences/com.example.editor", {}, std::nullopt},
        // "/home/anna" only shares a prefix with the home folder.
        {"/home/anna/.local/share/Trash", {}, std::nullopt},
        {"/home/ana/Applications/Safari.app",
         {},
         FileClassifier::FolderMatch{FileKind::applications, "Safari"}},
        {"/opt/Tools/Editor.APP",
         {},
         FileClassifier::FolderMatch{FileKind::applications, "Editor"}},
        {"/home/ana/Parallels/Windows 11.pvm",
         {},
         FileClassifier::FolderMatch{FileKind::virtualMachines, "Windows 11"}},
        {"/home/ana/VMs/Ubuntu.utm",
         {},
         FileClassifier::FolderMatch{FileKind::virtualMachines, "Ubuntu"}},
        {"/home/ana/Pictures/Photos Library.photoslibrary",
         {},
         FileClassifier::FolderMatch{FileKind::photos, "Photos"}},
        {"/home/ana/code/tool/target",
         {"src", "target", "Cargo.toml"},
         FileClassifier::FolderMatch{FileKind::buildFolders, "tool"}},
        {"/srv/site/node_modules",
         {"node_modules", "package.json"},
         FileClassifier::FolderMatch{FileKind::buildFolders, "site"}},
        {"/home/ana/code/tool/target", {"src", "target", "cargo.toml"}, std::nullopt},
        {"/home/ana/code/tool/target", {}, std::nullopt},
        {"/home/ana/code/app/build",
         {"build", "build.gradle.kts"},
         FileClassifier::FolderMatch{FileKind::buildFolders, "app"}},
        {"/home/ana/code/app/build", {"build", "settings.gradle"}, std::nullopt},
        // A configured CMake build, whatever its name and what stands beside it.
        {"/home/ana/code/engine/cmake-build-debug",
         {},
         FileClassifier::FolderMatch{FileKind::buildFolders, "engine"},
         {"CMakeFiles", "CMakeCache.txt"}},
        {"/home/ana/code/engine/build", {"CMakeLists.txt"}, std::nullopt, {"notes.txt"}},
        {"/home/ana/code/engine", {".git"}, std::nullopt, {"CMakeLists.txt", "CMakeCache.txt"}},
    };
    // The second argument is the text after the last slash; every path here has a slash, so rfind
    // never returns npos, whose wrap to 0 would pass the whole path.
    for (const auto& c : cases) {
        EXPECT_EQ(classifier.folderMatch(c.path, c.path.substr(c.path.rfind('/') + 1), c.siblings,
                                         c.contents),
                  c.expected)
            << c.path;
    }
}

// Flatpak and Snap applications and nvm keep all their files in a home of
// their own: its cache is a cache, the rest belongs to the application, and a
// folder on the way to the cache counts only what lies in it outside.
TEST(FileClassifierTest, AppHomesHoldTheirCacheApartFromTheRest) {
    // The home has no trailing slash here, unlike the first test, and the same places are found.
    const FileClassifier classifier(HomePlaces("/home/ana"));
    // A whole match counts everything inside the folder for the owner.
    const auto whole = [](FileKind kind, std::string owner) {
        return FileClassifier::FolderMatch{kind, std::move(owner)};
    };
    // A holding match sets the third field to false, which PrintTo shows as ", holding": the
    // folder contains the application's cache apart from the rest.
    const auto holding = [](FileKind kind, std::string owner) {
        return FileClassifier::FolderMatch{kind, std::move(owner), false};
    };
    // Paths are relative to home. The owner is the identifier's readable part, so
    // org.mozilla.firefox gives "firefox". A numbered revision folder under snap/<app> holds a
    // cache just as common does. Packages under .nvm keep the developerTools kind even with
    // package.json beside them, and snapshots/firefox only shares a prefix with snap, so it gives
    // no match.
    const std::vector<FolderCase> cases{
        {".var/app/org.mozilla.firefox", {}, holding(FileKind::appData, "firefox")},
        {".var/app/org.mozilla.firefox/cache", {}, whole(FileKind::appCaches, "firefox")},
        {".var/app/org.mozilla.firefox/cache/mozilla", {}, whole(FileKind::appCaches, "firefox")},
        {".var/app/org.mozilla.firefox/.mozilla", {}, whole(FileKind::appData, "firefox")},
        {".var/app/com.slack.Slack/cache", {}, whole(FileKind::appCaches, "Slack")},
        {".var/app/com.slack.Slack/config", {}, whole(FileKind::messaging, "Slack")},
        {".var/app/com.valvesoftware.Steam/.local", {}, whole(FileKind::games, "Steam")},
        {".var/app/org.gnome.Boxes/data", {}, whole(FileKind::virtualMachines, "GNOME Boxes")},
        {"snap/firefox", {}, holding(FileKind::appData, "firefox")},
        {"snap/firefox/common", {}, holding(FileKind::appData, "firefox")},
        {"snap/firefox/common/.cache", {}, whole(FileKind::appCaches, "firefox")},
        {"snap/firefox/4173/.cache", {}, whole(FileKind::appCaches, "firefox")},
        {"snap/firefox/common/.mozilla", {}, whole(FileKind::appData, "firefox")},
        {"snap/spotify/common/.cache/spotify", {}, whole(FileKind::appCaches, "Spotify")},
        {"snap/telegram-desktop/6240/.local", {}, whole(FileKind::messaging, "Telegram")},
        {".nvm", {}, holding(FileKind::developerTools, "nvm")},
        {".nvm/.cache", {}, whole(FileKind::appCaches, "nvm")},
        {".nvm/versions", {}, whole(FileKind::developerTools, "nvm")},
        // An installed tool's packages are the tool's, not a project's build folder.
        {".nvm/versions/node/v20/lib/node_modules/npm/node_modules",
         {"package.json"},
         whole(FileKind::developerTools, "nvm")},
        {"snapshots/firefox", {}, std::nullopt},
    };
    // Each relative case is joined to the home with a slash before it is classified.
    for (const auto& c : cases) {
        const std::string path = "/home/ana/" + c.path;
        EXPECT_EQ(
            classifier.folderMatch(path, path.substr(path.rfind('/') + 1), c.siblings, c.contents),
            c.expected)
            << c.path;
    }
}

// XDG_CACHE_HOME and XDG_DATA_HOME point outside the home folder, so places must be found under
// the variables' values rather than under the home path.
TEST(FileClassifierTest, XDGFoldersAreFollowedWhereverTheyLie) {
    const std::map<std::string, std::string> variables{
        {"XDG_CACHE_HOME", "/srv/cache/ana/"},
        {"XDG_DATA_HOME", "/srv/data/ana"},
    };
    const FileClassifier classifier(
        HomePlaces::read("/home/ana", [&variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found != variables.end() ? found->second.c_str() : nullptr;
        }));
    // Once XDG_DATA_HOME is set, the default .local/share/Trash no longer matches. The default
    // cache folder and the Library places keep matching beside the XDG cache folder, whose value
    // ends in a slash and still works.
    const std::vector<std::pair<std::string, Match>> cases{
        {"/srv/data/ana/Trash", FileClassifier::FolderMatch{FileKind::trash, "Trash"}},
        {"/home/ana/.local/share/Trash", std::nullopt},
        {"/srv/cache/ana/pip", FileClassifier::FolderMatch{FileKind::appCaches, "pip"}},
        {"/srv/cache/ana/huggingface",
         FileClassifier::FolderMatch{FileKind::aiModels, "Hugging Face"}},
        {"/srv/data/ana/gnome-boxes",
         FileClassifier::FolderMatch{FileKind::virtualMachines, "GNOME Boxes"}},
        {"/srv/data/ana/Steam", FileClassifier::FolderMatch{FileKind::games, "Steam"}},
        // The places of a Mac and of the defaults below home still count.
        {"/home/ana/.cache/huggingface",
         FileClassifier::FolderMatch{FileKind::aiModels, "Hugging Face"}},
        {"/home/ana/Library/Caches/com.apple.Safari",
         FileClassifier::FolderMatch{FileKind::appCaches, "Safari"}},
    };
    // With no siblings and no contents, only place rules can match here.
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(classifier.folderMatch(path, path.substr(path.rfind('/') + 1), {}, {}), expected)
            << path;
    }
}

// With the config home at the home folder, its parent or the root, every user folder would lie
// inside it. Documents must still give no match, and the default .cache/pip must still be found.
TEST(FileClassifierTest, AnXDGFolderSetToHomeOrAboveLeavesTheUsersFoldersAlone) {
    for (const char* configHome : {"/home/ana", "/home", "/"}) {
        const FileClassifier classifier(
            HomePlaces::read("/home/ana", [configHome](const char* name) -> const char* {
                // Only XDG_CONFIG_HOME is set; every other name reads as unset.
                return std::string_view(name) == "XDG_CONFIG_HOME" ? configHome : nullptr;
            }));
        EXPECT_EQ(classifier.folderMatch("/home/ana/Documents", "Documents", {}, {}), std::nullopt)
            << configHome;
        EXPECT_EQ(classifier.folderMatch("/home/ana/.cache/pip", "pip", {}, {}),
                  (FileClassifier::FolderMatch{FileKind::appCaches, "pip"}))
            << configHome;
    }
}

// fileKind ignores the case of extensions, as JPG, PNG, MOV and RPM show. Screenshot and
// screen-recording prefixes are recognised in more than one language. A screenshot prefix on a
// video extension gives videos, and "Screencasts.webm" is only a video, so the bare word is not
// enough. tar.gz is an archive. ".zip", with nothing before the dot, is not read as an extension,
// and a name without a known extension is other.
TEST(FileClassifierTest, FileKindFromNameAlone) {
    const std::vector<std::pair<std::string, FileKind>> cases{
        {"Screenshot 2024-05-01.png", FileKind::screenshots},
        {"Schermata 2024-05-01 alle 10.00.00.JPG", FileKind::screenshots},
        {"IMG_0001.PNG", FileKind::photos},
        {"Screen Recording 1.mov", FileKind::screenRecordings},
        {"Registrazione schermo 2024.mp4", FileKind::screenRecordings},
        {"clip.MOV", FileKind::videos},
        {"Screenshot.mov", FileKind::videos},
        {"Screencast from 2025-01-01 10-00-00.webm", FileKind::screenRecordings},
        {"Screenshot from 2025-01-01 10-00-00.png", FileKind::screenshots},
        {"Screencasts.webm", FileKind::videos},
        {"tool_1.0_amd64.deb", FileKind::installers},
        {"tool-1.0.x86_64.RPM", FileKind::installers},
        {"Krita-5.2.2-x86_64.AppImage", FileKind::applications},
        {"IMG_2.CR3", FileKind::rawPhotos},
        {"model.gguf", FileKind::aiModels},
        {"report.tar.gz", FileKind::archives},
        {"Setup.dmg", FileKind::installers},
        {"disk.qcow2", FileKind::diskImages},
        {"notes.md", FileKind::documents},
        {"song.flac", FileKind::audio},
        {"Font.woff2", FileKind::fonts},
        {"Makefile", FileKind::other},
        {".zip", FileKind::other},
        {"data.bin", FileKind::other},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(FileClassifier::fileKind(name), kind) << name;
    }
}

// topFolder normalises ".", ".." and doubled slashes before it takes the first component below
// home. It returns "/" for the home itself, for "/home/anabel", which only shares a prefix, and
// for any path outside home.
TEST(FileClassifierTest, TopFolderIsTheFirstComponentBelowHome) {
    const FileClassifier classifier(HomePlaces("/home/ana"));
    EXPECT_EQ(classifier.topFolder("/home/ana/Documents/a/b.txt"), "Documents");
    EXPECT_EQ(classifier.topFolder("/home/ana/notes.txt"), "notes.txt");
    EXPECT_EQ(classifier.topFolder("/home/ana/./Music//a/../b.mp3"), "Music");
    EXPECT_EQ(classifier.topFolder("/home/ana"), "/");
    EXPECT_EQ(classifier.topFolder("/home/anabel/x"), "/");
    EXPECT_EQ(classifier.topFolder("/etc/hosts"), "/");
}

// appName maps known identifiers to friendly names. Otherwise it takes the last meaningful dotted
// part, skipping "shared", so com.example.viewer.shared gives "viewer". Doubled and trailing dots
// give "example", as fixed here. Names like org.example and group.shared.helper come back
// unchanged.
TEST(FileClassifierTest, AppNamePrefersFriendlyNamesThenTheLastMeaningfulPart) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"com.tinyspeck.slackmacgap", "Slack"}, {"6N38VWS5BX.ru.keepcoder.Telegram", "Telegram"},
        {"com.example.Editor", "Editor"},       {"com.example.viewer.shared", "viewer"},
        {"com..example..Helper..", "example"},  {"group.shared.helper", "group.shared.helper"},
        {"org.example", "org.example"},         {"Code", "Code"},
    };
    // appName is static and needs no HomePlaces.
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(FileClassifier::appName(name), expected) << name;
    }
}

}  // namespace
}  // namespace tandor
