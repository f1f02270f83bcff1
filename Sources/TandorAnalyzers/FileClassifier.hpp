#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TandorCore/FileKind.hpp"
#include "TandorCore/HomePlaces.hpp"

namespace tandor {

// Names what a file or folder of a scanned tree is, from names and the paths
// of the home's places alone: it never touches the disk. Its tables of names
// are constants built once on first use, safely from any thread; its tables of
// places are built with it and only read afterwards.
class FileClassifier {
  public:
    // The kind of a recognised folder and who it belongs to (a display name).
    struct FolderMatch {
        FileKind kind;
        std::string owner;
        // False for a folder that holds folders the classifier recognises on
        // their own, such as a Snap's cache: only what lies in it outside them
        // counts under this kind and owner.
        bool whole = true;

        friend bool operator==(const FolderMatch&, const FolderMatch&) = default;
    };

    // Knows the folders of one home as places gives them: the Trash, the
    // known folders below home or below an XDG base folder, and the folders
    // whose children belong each to one application.
    explicit FileClassifier(const HomePlaces& places);

    const std::string& home() const { return home_; }
    const std::string& trashFolder() const { return trashFolder_; }

    // The kind and owner of a folder the system recognises: the Trash, known
    // places, the per-application folders of Library and of the XDG cache,
    // config and data folders, the homes of Flatpak and Snap applications and
    // of nvm with everything in them (their caches as caches), application and
    // virtual machine bundles, photo libraries, build folders with their
    // marker beside them and folders holding buildFolderInsideMarker without
    // sourceFolderMarker. siblings are the names of the entries of the
    // folder's parent, contents those of its own entries.
    std::optional<FolderMatch> folderMatch(std::string_view path, std::string_view name,
                                           std::span<const std::string_view> siblings,
                                           std::span<const std::string_view> contents) const;

    // The kind of a file from its name alone; other when nothing matches.
    static FileKind fileKind(std::string_view name);

    // The first component below home, the owner of loose files; "/" for home
    // itself and for paths outside it.
    std::string topFolder(std::string_view path) const;

    // A display name for an application folder name such as a bundle
    // identifier ("com.example.Editor" gives "Editor").
    static std::string appName(std::string_view name);

    // The kind implied by a well-known application name fragment, if any.
    static std::optional<FileKind> familyKind(std::string_view name);

    // The names of which at least one must stand beside a build folder of that
    // name ("package.json" for "node_modules"); null for any other name.
    static const std::vector<std::string_view>* buildFolderMarkers(std::string_view name);

    // A file that makes the folder holding it a build folder, whatever the
    // folder's name: the cache of a configured CMake build.
    static constexpr std::string_view buildFolderInsideMarker = "CMakeCache.txt";
    // Beside that marker, a file that makes the folder the project itself:
    // a build made inside the sources.
    static constexpr std::string_view sourceFolderMarker = "CMakeLists.txt";

  private:
    // Hashes std::string and std::string_view alike, so that a lookup needs no copy.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>{}(path);
        }
    };
    template <typename Value>
    using PathMap = std::unordered_map<std::string, Value, PathHash, std::equal_to<>>;

    // The part of a normalised path below home, or nothing when it is not below.
    std::optional<std::string_view> relativePath(std::string_view normalizedPath) const;
    std::optional<FolderMatch> placeMatch(std::string_view path) const;
    std::optional<FolderMatch> appHomeMatch(std::string_view normalizedPath) const;

    // A folder that holds all the files of one application or tool, its
    // cache among them; with perApplication, each child of the folder is the
    // home of the application it names.
    struct AppHome {
        std::string path;
        bool perApplication;
        // The cache's path in a home, one piece per component; "*" stands
        // for any name ("*/.cache": in any revision of a Snap).
        std::vector<std::string_view> cache;
        // The kind of a home's files when the application's name implies no
        // family; the owner of a home that is not per application.
        FileKind kind;
        std::string_view owner;
    };

    std::string home_;
    std::string trashFolder_;
    // By absolute path.
    PathMap<FolderMatch> knownFolders_;
    // Folders whose every child folder belongs to the application it names,
    // with the kind of such a child when its name implies no family.
    PathMap<FileKind> applicationFolders_;
    std::vector<AppHome> appHomes_;
};

}  // namespace tandor
