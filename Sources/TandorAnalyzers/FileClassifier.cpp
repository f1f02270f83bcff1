/*
 * Sorts scanned files and folders into FileKinds and names the application or project they belong
 * to. The constructor resolves the fixed tables of place paths through HomePlaces into absolute
 * folders once; folderMatch then tries, in order, an exact place match (trash, known folders,
 * application homes, children of application folders), a bundle extension, and build-folder
 * markers beside or inside the folder. fileKind works from a file's name alone, through the
 * extension tables and the screenshot and recording prefixes. Paths given to the lookups are
 * brought into normalized form first, and copied only when they are not already in it.
 */
#include "TandorAnalyzers/FileClassifier.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "TandorCore/FileNode.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

using Names = std::unordered_set<std::string_view>;

// A folder that belongs wholly to one kind and owner. placeMatch compares only equal paths, so a
// folder inside one of these places is not matched by this table.
struct KnownPlace {
    // A place path of HomePlaces::resolve.
    std::string_view place;
    FileKind kind;
    // Copied into the FolderMatch as its display name.
    std::string_view owner;
};

// The Mac places, and beside them where the same programs keep the same things
// here, and where version managers and package managers keep the tools they
// install.
constexpr std::array<KnownPlace, 30> knownPlaces{{
    {".ollama", FileKind::aiModels, "Ollama"},
    {".lmstudio", FileKind::aiModels, "LM Studio"},
    {".cache/huggingface", FileKind::aiModels, "Hugging Face"},
    {"$XDG_CACHE_HOME/huggingface", FileKind::aiModels, "Hugging Face"},
    {"Library/Application Support/MobileSync", FileKind::deviceBackups, "Finder"},
    {"Library/Messages", FileKind::messaging, "Messages"},
    {"Library/Mail", FileKind::messaging, "Mail"},
    {"Library/Developer", FileKind::developerTools, "Xcode"},
    {"Parallels", FileKind::virtualMachines, "Parallels"},
    {"Virtual Machines.localized", FileKind::virtualMachines, "VMware Fusion"},
    {"VirtualBox VMs", FileKind::virtualMachines, "VirtualBox"},
    {"vmware", FileKind::virtualMachines, "VMware"},
    {"$XDG_DATA_HOME/gnome-boxes", FileKind::virtualMachines, "GNOME Boxes"},
    {"$XDG_DATA_HOME/libvirt", FileKind::virtualMachines, "libvirt"},
    {".docker", FileKind::virtualMachines, "Docker"},
    {"Library/Fonts", FileKind::fonts, "Fonts"},
    {"$XDG_DATA_HOME/fonts", FileKind::fonts, "Fonts"},
    {".npm", FileKind::appCaches, "npm"},
    {".gradle", FileKind::appCaches, "Gradle"},
    {".cocoapods", FileKind::appCaches, "CocoaPods"},
    {".cargo", FileKind::developerTools, "Rust"},
    {".rustup", FileKind::developerTools, "Rust"},
    {".pyenv", FileKind::developerTools, "pyenv"},
    {".rbenv", FileKind::developerTools, "rbenv"},
    {".sdkman", FileKind::developerTools, "SDKMAN"},
    {".asdf", FileKind::developerTools, "asdf"},
    {".volta", FileKind::developerTools, "Volta"},
    {"$XDG_DATA_HOME/fnm", FileKind::developerTools, "fnm"},
    {"$XDG_DATA_HOME/pnpm", FileKind::developerTools, "pnpm"},
    {".npm-global", FileKind::developerTools, "npm"},
}};

// A place whose children are named through appName and given a kind through familyKind, falling
// back to the kind below.
struct ApplicationFolder {
    std::string_view place;
    // The kind of a child whose name implies no family.
    FileKind kind;
};

// Folders in which each child folder belongs to one application, named by the
// child's name.
constexpr std::array<ApplicationFolder, 7> applicationFolders{{
    {"Library/Caches", FileKind::appCaches},
    {"Library/Containers", FileKind::appData},
    {"Library/Group Containers", FileKind::appData},
    {"Library/Application Support", FileKind::appData},
    {"$XDG_CACHE_HOME", FileKind::appCaches},
    {"$XDG_CONFIG_HOME", FileKind::appData},
    {"$XDG_DATA_HOME", FileKind::appData},
}};

// As FileClassifier::AppHome, with a place path of HomePlaces::resolve.
struct AppHomePlace {
    // Resolved like every other place; each resolved folder becomes one AppHome.
    std::string_view place;
    // True when each child of the place is a separate application's home (.var/app, snap); false
    // when the place itself is one application's home (.nvm).
    bool perApplication;
    // The cache's path relative to each home, split into components in the constructor; "*"
    // matches any one name, such as a Snap's revision folder.
    std::string_view cache;
    // The kind of anything in a home outside its cache, unless familyKind finds a family in the
    // application's name.
    FileKind kind;
    // Used only for homes that are not per application; per-application homes take their name from
    // appName instead.
    std::string_view owner;
};

// Flatpak and Snap give each application a home of its own, with its cache,
// configuration and data inside (a Snap's per revision and in "common"); nvm
// keeps the archives it downloads beside the Node versions it installs.
constexpr std::array<AppHomePlace, 3> appHomePlaces{{
    {".var/app", true, "cache", FileKind::appData, ""},
    {"snap", true, "*/.cache", FileKind::appData, ""},
    {".nvm", false, ".cache", FileKind::developerTools, "nvm"},
}};

// Maps a build folder's name to the files whose presence beside it shows that it is a project's
// build output, such as "target" next to Cargo.toml. Built on the first call and then shared; keys
// and values view string literals.
const std::unordered_map<std::string_view, std::vector<std::string_view>>& buildFolderTable() {
    static const std::unordered_map<std::string_view, std::vector<std::string_view>> table{
        {"node_modules", {"package.json"}},
        {".build", {"Package.swift"}},
        {"Pods", {"Podfile"}},
        {"target", {"Cargo.toml", "pom.xml"}},
        {".venv", {"pyproject.toml", "requirements.txt", "setup.py"}},
        {"venv", {"pyproject.toml", "requirements.txt", "setup.py"}},
        {".next", {"package.json"}},
        {".gradle", {"build.gradle", "build.gradle.kts", "settings.gradle", "settings.gradle.kts"}},
        {"build", {"build.gradle", "build.gradle.kts"}},
    };
    return table;
}

// Searched in order: the first fragment found in the lowercased name wins, so
// the more particular fragments come first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> friendlyNames{{
    {"whatsapp", "WhatsApp"},
    {"keepcoder.telegram", "Telegram"},
    {"telegram", "Telegram"},
    {"tinyspeck.slack", "Slack"},
    {"slack", "Slack"},
    {"discord", "Discord"},
    {"microsoft.teams", "Microsoft Teams"},
    {"signal", "Signal"},
    {"com.apple.mail", "Mail"},
    {"steam", "Steam"},
    {"epic", "Epic Games"},
    {"crossover", "CrossOver"},
    {"com.docker.docker", "Docker"},
    {"utmapp", "UTM"},
    {"parallels", "Parallels"},
    {"google.chrome", "Google Chrome"},
    {"spotify", "Spotify"},
    {"gnome.boxes", "GNOME Boxes"},
}};

// Searched in the same first-match way as friendlyNames. For example, "com.valvesoftware.steam"
// contains "steam" and so is games, which overrides the kind of the folder that holds it.
constexpr std::array<std::pair<std::string_view, FileKind>, 18> familyFragments{{
    {"whatsapp", FileKind::messaging},
    {"telegram", FileKind::messaging},
    {"tinyspeck.slack", FileKind::messaging},
    {"slack", FileKind::messaging},
    {"discord", FileKind::messaging},
    {"microsoft.teams", FileKind::messaging},
    {"signal", FileKind::messaging},
    {"com.apple.mail", FileKind::messaging},
    {"steam", FileKind::games},
    {"epic", FileKind::games},
    {"crossover", FileKind::games},
    {"com.blizzard", FileKind::games},
    {"battle.net", FileKind::games},
    {"com.docker.docker", FileKind::virtualMachines},
    {"utmapp", FileKind::virtualMachines},
    {"parallels", FileKind::virtualMachines},
    {"vmware", FileKind::virtualMachines},
    {"gnome.boxes", FileKind::virtualMachines},
}};

// Skipped when appName picks a name from a dotted identifier: "org.example.Tool.helper" gives
// "Tool", not "helper".
constexpr std::array<std::string_view, 3> identifierNoiseWords{"shared", "group", "helper"};

// Compared against the whole lowercased file name, extension included, so case in the name does
// not matter.
constexpr std::array<std::string_view, 4> screenshotPrefixes{"screenshot", "screen shot",
                                                             "schermata", "istantanea"};

// GNOME names its recordings "Screencast from <date>"; its screenshots,
// "Screenshot from <date>", already start with a screenshot prefix.
constexpr std::array<std::string_view, 4> screenRecordingPrefixes{
    "screen recording", "registrazione schermo", "registrazione dello schermo", "screencast from"};

// Image extensions are tried before extensionKinds, because an image is either a screenshot or a
// photo depending on its name.
const Names& imageExtensions() {
    static const Names names{"jpg", "jpeg", "png", "heic", "heif",
                             "gif", "webp", "tif", "tiff", "bmp"};
    return names;
}

// As with images, a video is either a screen recording or a plain video depending on its name's
// prefix.
const Names& videoExtensions() {
    static const Names names{"mov", "mp4", "m4v", "avi", "mkv", "webm", "mpg", "mpeg", "3gp"};
    return names;
}

// Built once by the lambda from the per-kind lists; emplace keeps the first kind given if an
// extension were listed twice.
const std::unordered_map<std::string_view, FileKind>& extensionKinds() {
    static const auto table = [] {
        const std::pair<FileKind, std::vector<std::string_view>> lists[] = {
            {FileKind::rawPhotos,
             {"cr2", "cr3", "nef", "arw", "dng", "raf", "orf", "rw2", "srw", "pef"}},
            {FileKind::audio,
             {"mp3", "m4a", "wav", "aif", "aiff", "flac", "aac", "ogg", "opus", "logicx", "band"}},
            {FileKind::documents,
             {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "txt",
              "rtf", "md", "csv", "epub", "odt", "ods"}},
            {FileKind::installers,
             {"dmg", "pkg", "mpkg", "xip", "iso", "exe", "msi", "deb", "rpm"}},
            // An AppImage is the program itself, run where it lies.
            {FileKind::applications, {"appimage"}},
            {FileKind::archives, {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst"}},
            {FileKind::diskImages,
             {"vmdk", "qcow2", "vdi", "vhd", "vhdx", "raw", "img", "sparseimage", "sparsebundle"}},
            {FileKind::fonts, {"ttf", "otf", "ttc", "woff", "woff2"}},
            {FileKind::aiModels,
             {"gguf", "safetensors", "ckpt", "pt", "pth", "onnx", "mlmodel", "mlpackage", "ggml"}},
        };
        std::unordered_map<std::string_view, FileKind> kinds;
        for (const auto& [kind, extensions] : lists) {
            for (const auto extension : extensions) {
                kinds.emplace(extension, kind);
            }
        }
        return kinds;
    }();
    return table;
}

// True when path is absolute and already in the form FileNode::normalize
// gives, as every path of a scanned tree is; such paths need no copy.
bool isNormalized(std::string_view path) {
    // An empty path, a relative path or a trailing slash fails at once; "/" alone passes because
    // the loop below never runs.
    if (path.empty() || path.front() != '/' || (path.size() > 1 && path.back() == '/')) {
        return false;
    }
    // Walks each piece between slashes; "//" yields an empty piece, so "/a//b" fails, as do
    // "/a/./b" and "/a/../b".
    for (std::size_t start = 1; start < path.size();) {
        // find gives npos for the last piece; min turns that into the end of the path.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view piece = path.substr(start, slash - start);
        if (piece.empty() || piece == "." || piece == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

// The result views either path or storage, so the caller's storage must outlive it; the copy is
// made only when the check above fails.
std::string_view normalized(std::string_view path, std::string& storage) {
    if (isNormalized(path)) {
        return path;
    }
    storage = FileNode::normalize(path);
    return storage;
}

// The lowercased extension of a file or folder name (never a path). Most
// extensions are ASCII and are lowercased without the Unicode tables.
std::string lowercasedExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    // "archive" has no extension, and neither does ".bashrc", whose only dot is its first
    // character; "archive.tar.gz" gives "gz".
    if (dot == std::string_view::npos || dot == 0) {
        return "";
    }
    std::string extension(name.substr(dot + 1));
    const bool ascii = std::all_of(extension.begin(), extension.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Any byte of 0x80 or above means a multi-byte character, which is lowercased through the
    // Unicode tables.
    if (!ascii) {
        return unicode::lowercased(extension);
    }
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

// Callers pass text already lowercased, since every prefix is lowercase.
template <std::size_t N>
bool startsWithAny(std::string_view text, const std::array<std::string_view, N>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [text](std::string_view prefix) { return text.starts_with(prefix); });
}

bool isNoiseWord(std::string_view lowercasedWord) {
    return std::find(identifierNoiseWords.begin(), identifierNoiseWords.end(), lowercasedWord) !=
           identifierNoiseWords.end();
}

// The non-empty pieces between "." separators.
std::vector<std::string_view> dotSeparatedParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs while start is at most the size, so the last piece is taken too. "com..app" gives "com"
    // and "app": the empty piece between the dots is dropped.
    while (start <= name.size()) {
        const auto dot = std::min(name.find('.', start), name.size());
        if (dot > start) {
            parts.push_back(name.substr(start, dot - start));
        }
        start = dot + 1;
    }
    return parts;
}

// Decides by extension alone: "Foo.app" is an application named "Foo", a .utm bundle is a virtual
// machine named by its stem, and any .photoslibrary is named "Photos".
std::optional<FileClassifier::FolderMatch> bundleMatch(std::string_view name) {
    const std::string extension = lowercasedExtension(name);
    if (extension == "app") {
        return FileClassifier::FolderMatch{FileKind::applications,
                                           paths::nameWithoutExtension(name)};
    }
    if (extension == "pvm" || extension == "utm" || extension == "vmwarevm") {
        return FileClassifier::FolderMatch{FileKind::virtualMachines,
                                           paths::nameWithoutExtension(name)};
    }
    if (extension == "photoslibrary") {
        return FileClassifier::FolderMatch{FileKind::photos, "Photos"};
    }
    return std::nullopt;
}

// Whether the pieces of a path and those of a pattern agree as far as both
// go, "*" standing for any name.
bool agree(std::span<const std::string_view> pieces, std::span<const std::string_view> pattern) {
    // Compares only as many pieces as the shorter list has, so a path that leads toward the cache
    // agrees: pieces ["common"] agree with the pattern ["*", ".cache"].
    const std::size_t count = std::min(pieces.size(), pattern.size());
    return std::equal(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(count),
                      pieces.begin(), [](std::string_view wanted, std::string_view piece) {
                          return wanted == "*" || wanted == piece;
                      });
}

// The match of the folder at pieces in a home that holds all of an
// application's files: its cache and what lies in the cache are caches, a
// folder on the way to the cache counts only what lies outside it, anything
// else is the application's.
FileClassifier::FolderMatch inHome(FileClassifier::FolderMatch application,
                                   std::span<const std::string_view> pieces,
                                   std::span<const std::string_view> cache) {
    // With a Snap cache pattern ["*", ".cache"]: ["common", ".cache"] is a cache, ["common"] keeps
    // whole false, ["common", "x"] does not agree and stays the application's. An empty list (the
    // home itself) agrees and is shorter, so it keeps whole false.
    if (agree(pieces, cache)) {
        if (pieces.size() >= cache.size()) {
            application.kind = FileKind::appCaches;
        } else {
            application.whole = false;
        }
    }
    return application;
}

// True when any sibling's name equals one of the markers exactly.
bool hasMarkerAmong(const std::vector<std::string_view>& markers,
                    std::span<const std::string_view> siblings) {
    return std::any_of(siblings.begin(), siblings.end(), [&markers](std::string_view sibling) {
        return std::find(markers.begin(), markers.end(), sibling) != markers.end();
    });
}

}  // namespace

// Each place may resolve to no folder or to several, so every table entry can add any number of
// paths.
FileClassifier::FileClassifier(const HomePlaces& places)
    : home_(places.home()), trashFolder_(places.trashFolder()) {
    for (const auto& known : knownPlaces) {
        for (auto& path : places.resolve(known.place)) {
            knownFolders_.emplace(std::move(path),
                                  FolderMatch{known.kind, std::string(known.owner)});
        }
    }
    for (const auto& folder : applicationFolders) {
        for (auto& path : places.resolve(folder.place)) {
            // An XDG folder set to home, or above it, would make the user's
            // own folders application data.
            if (path != home_ && !paths::isInside(home_, path)) {
                applicationFolders_.emplace(std::move(path), folder.kind);
            }
        }
    }
    for (const auto& place : appHomePlaces) {
        for (auto& path : places.resolve(place.place)) {
            // The cache pattern is split here once, so each lookup reuses the pieces.
            appHomes_.push_back(AppHome{std::move(path), place.perApplication,
                                        paths::components(place.cache), place.kind, place.owner});
        }
    }
}

// The result views the argument, so it stays valid only while the argument does. With home
// "/home/u", "/home/u/Music/x" gives "Music/x"; the dropped count also removes the slash after
// home, or only the leading slash when home is "/".
std::optional<std::string_view> FileClassifier::relativePath(
    std::string_view normalizedPath) const {
    if (!paths::isInside(normalizedPath, home_)) {
        return std::nullopt;
    }
    const std::size_t dropped = home_ == "/" ? 1 : home_.size() + 1;
    return normalizedPath.substr(dropped);
}

// Order matters: "$XDG_CACHE_HOME/huggingface" is also a child of the application folder
// $XDG_CACHE_HOME, and only checking known folders first makes it aiModels owned by "Hugging Face"
// rather than an app cache.
std::optional<FileClassifier::FolderMatch> FileClassifier::placeMatch(std::string_view path) const {
    std::string storage;
    const std::string_view normalizedPath = normalized(path, storage);
    if (normalizedPath == trashFolder_) {
        return FolderMatch{FileKind::trash, "Trash"};
    }
    if (const auto known = knownFolders_.find(normalizedPath); known != knownFolders_.end()) {
        return known->second;
    }
    if (auto match = appHomeMatch(normalizedPath)) {
        return match;
    }
    const auto slash = normalizedPath.rfind('/');
    // A normalized path starts with "/", so rfind always finds a slash; for "/x" it is at 0, and
    // max keeps "/" as the parent.
    const std::string_view parent = normalizedPath.substr(0, std::max<std::size_t>(slash, 1));
    if (const auto folder = applicationFolders_.find(parent); folder != applicationFolders_.end()) {
        const std::string_view name = normalizedPath.substr(slash + 1);
        // For ".../Library/Containers/net.whatsapp.WhatsApp" the name contains "whatsapp", so the
        // match is messaging named "WhatsApp" instead of the folder's appData.
        return FolderMatch{familyKind(name).value_or(folder->second), appName(name)};
    }
    return std::nullopt;
}

// The first home that holds the path wins, in the order of appHomePlaces.
std::optional<FileClassifier::FolderMatch> FileClassifier::appHomeMatch(
    std::string_view normalizedPath) const {
    for (const auto& home : appHomes_) {
        // Matches the home folder itself as well as anything below it.
        if (normalizedPath != home.path && !paths::isInside(normalizedPath, home.path)) {
            continue;
        }
        // The pieces below the home; for a per-application home the first of them is the
        // application's folder.
        const auto pieces = paths::components(normalizedPath.substr(home.path.size()));
        if (!home.perApplication) {
            // A single-application home such as .nvm has a fixed owner and kind for everything
            // inside.
            return inHome({home.kind, std::string(home.owner)}, pieces, home.cache);
        }
        // The folder of the homes (~/snap) belongs to no application.
        if (pieces.empty()) {
            return std::nullopt;
        }
        const std::string_view application = pieces.front();
        // The application's folder name gives both the kind and the name:
        // ".var/app/org.gnome.Boxes" is virtualMachines named "GNOME Boxes"; the rest of the
        // pieces are compared with the cache.
        return inHome({familyKind(application).value_or(home.kind), appName(application)},
                      std::span(pieces).subspan(1), home.cache);
    }
    return std::nullopt;
}

// Tries a place match, then a bundle extension, then build markers, keeping the first result.
// siblings are the names beside the folder and contents the names inside it.
std::optional<FileClassifier::FolderMatch> FileClassifier::folderMatch(
    std::string_view path, std::string_view name, std::span<const std::string_view> siblings,
    std::span<const std::string_view> contents) const {
    if (auto match = placeMatch(path)) {
        return match;
    }
    if (auto match = bundleMatch(name)) {
        return match;
    }
    const auto* markers = buildFolderMarkers(name);
    // Only folders named in the build-folder table are checked against their siblings; any other
    // name has no markers.
    const bool markedBeside = markers != nullptr && hasMarkerAmong(*markers, siblings);
    const auto holds = [contents](std::string_view marker) {
        return std::find(contents.begin(), contents.end(), marker) != contents.end();
    };
    const bool markedInside = holds(buildFolderInsideMarker) && !holds(sourceFolderMarker);
    if (markedBeside || markedInside) {
        // The match is named after the folder's parent, the project: "/p/app/node_modules" beside
        // "package.json" is named "app".
        return FolderMatch{FileKind::buildFolders,
                           paths::lastComponent(paths::deletingLastComponent(path))};
    }
    return std::nullopt;
}

// Works from the name only. "Screen Shot.png" is screenshots while "beach.png" is photos; a name
// without an extension gives an empty one, which no table holds, so it is other.
FileKind FileClassifier::fileKind(std::string_view name) {
    const std::string extension = lowercasedExtension(name);
    if (imageExtensions().contains(extension)) {
        return startsWithAny(unicode::lowercased(name), screenshotPrefixes) ? FileKind::screenshots
                                                                            : FileKind::photos;
    }
    if (videoExtensions().contains(extension)) {
        return startsWithAny(unicode::lowercased(name), screenRecordingPrefixes)
                   ? FileKind::screenRecordings
                   : FileKind::videos;
    }
    const auto& kinds = extensionKinds();
    const auto found = kinds.find(extension);
    return found != kinds.end() ? found->second : FileKind::other;
}

// The first component below home: "/home/u/Music/a.mp3" gives "Music", and a file directly in home
// gives its own name. Any path outside home gives "/".
std::string FileClassifier::topFolder(std::string_view path) const {
    std::string storage;
    const auto relative = relativePath(normalized(path, storage));
    if (!relative) {
        return "/";
    }
    return std::string(relative->substr(0, relative->find('/')));
}

// Tries a friendly fragment first ("com.spotify.client" gives "Spotify"), then the last non-noise
// part of an identifier of three or more dotted parts. Names with fewer parts, or whose parts are
// all noise words, are returned unchanged.
std::string FileClassifier::appName(std::string_view name) {
    const std::string lower = unicode::lowercased(name);
    for (const auto& [fragment, displayName] : friendlyNames) {
        if (lower.find(fragment) != std::string::npos) {
            return std::string(displayName);
        }
    }
    const auto parts = dotSeparatedParts(name);
    if (parts.size() >= 3) {
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            if (!isNoiseWord(unicode::lowercased(*part))) {
                return std::string(*part);
            }
        }
    }
    return std::string(name);
}

// Returns nothing when no fragment is found, so that callers fall back to the kind of the folder
// or home.
std::optional<FileKind> FileClassifier::familyKind(std::string_view name) {
    const std::string lower = unicode::lowercased(name);
    for (const auto& [fragment, kind] : familyFragments) {
        if (lower.find(fragment) != std::string::npos) {
            return kind;
        }
    }
    return std::nullopt;
}

// Points into the table built once by buildFolderTable, so the pointer stays valid. It is null
// unless the name equals a key exactly, case included.
const std::vector<std::string_view>* FileClassifier::buildFolderMarkers(std::string_view name) {
    const auto& table = buildFolderTable();
    const auto found = table.find(name);
    return found != table.end() ? &found->second : nullptr;
}

}  // namespace tandor
