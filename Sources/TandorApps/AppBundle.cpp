/*
 * Reads a macOS application bundle's Contents/Info.plist with libplist into an AppBundle, and
 * answers questions about a bundle once it is read. read checks the .app suffix, loads the
 * property list through smallFile and parses its top-level dictionary. It takes the identifier,
 * names, version and icon file from string keys. The App Store flag comes from whether a receipt
 * file exists inside the bundle.
 */
#include "TandorApps/AppBundle.hpp"

#include <plist/plist.h>
#include <sys/stat.h>

#include <memory>

#include "TandorApps/AppImageFile.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SmallFile.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

// Real property lists of applications are a few kilobytes; anything this large
// is not one and is not read into memory.
constexpr std::size_t maximumPropertyListSize = 8 * 1024 * 1024;

// PlistPointer owns the whole parsed tree, so the item nodes that text reads from it are valid
// only while it lives.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// The top-level dictionary of an XML or binary property list.
PlistPointer dictionary(const std::string& contents) {
    if (contents.empty()) {
        return nullptr;
    }
    plist_t root = nullptr;
    // A null root and a root that is not a dictionary both give absent. Ownership is taken first
    // so that a non-dictionary root is still freed.
    plist_from_memory(contents.data(), static_cast<std::uint32_t>(contents.size()), &root);
    PlistPointer owned(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return nullptr;
    }
    return owned;
}

// Absent when the key is missing or not a string. The characters are copied out, so the result
// outlives the dictionary. A string with no character pointer gives an empty string, not absent.
std::optional<std::string> text(const PlistPointer& dictionary, const char* key) {
    const plist_t node = plist_dict_get_item(static_cast<plist_t>(dictionary.get()), key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    const char* characters = plist_get_string_ptr(node, &length);
    if (characters == nullptr) {
        return std::string();
    }
    return std::string(characters, static_cast<std::size_t>(length));
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

// Absent when the path lacks .app, when there is no plist within the size limit, when the plist is
// not a dictionary, or when the identifier is missing or empty. The name falls back from display
// name to bundle name to the folder name without extension. Only a missing key falls back, so an
// empty display name is kept.
std::optional<AppBundle> AppBundle::read(const std::string& path) {
    if (!path.ends_with(".app")) {
        return std::nullopt;
    }
    const auto contents =
        smallFile(paths::join(path, "Contents/Info.plist"), maximumPropertyListSize);
    if (!contents) {
        return std::nullopt;
    }
    const auto keys = dictionary(*contents);
    if (!keys) {
        return std::nullopt;
    }
    auto bundleID = text(keys, "CFBundleIdentifier");
    if (!bundleID || bundleID->empty()) {
        return std::nullopt;
    }
    auto name = text(keys, "CFBundleDisplayName");
    if (!name) {
        name = text(keys, "CFBundleName");
    }
    return AppBundle{
        .path = path,
        .bundleID = std::move(*bundleID),
        .name = name ? std::move(*name) : paths::nameWithoutExtension(path),
        .version = text(keys, "CFBundleShortVersionString"),
        .fromAppStore = exists(paths::join(path, "Contents/_MASReceipt/receipt")),
        .iconFile = text(keys, "CFBundleIconFile"),
        .kind = Kind::bundle,
        .desktopEntry = std::nullopt,
    };
}

bool AppBundle::isProtected() const {
    return bundleID.starts_with("com.apple.") || path.starts_with("/System/");
}

// The display name and a name from the file name, the AppImage form for AppImages. Names of three
// graphemes or fewer are left out, and the set merges duplicates. Example: "TV" is dropped and
// "Mail" kept.
std::set<std::string> AppBundle::folderNames() const {
    std::set<std::string> names;
    const auto fileName = kind == Kind::bundle
                              ? paths::nameWithoutExtension(path)
                              : AppImageFile::nameFromFileName(paths::lastComponent(path));
    for (auto candidate : {name, fileName}) {
        if (unicode::graphemeCount(candidate) > 3) {
            names.insert(std::move(candidate));
        }
    }
    return names;
}

}  // namespace tandor

// Combines every field, the kind through its int value.
std::size_t std::hash<tandor::AppBundle>::operator()(const tandor::AppBundle& app) const noexcept {
    return tandor::HashCombiner()
        .add(app.path)
        .add(app.bundleID)
        .add(app.name)
        .add(app.version)
        .add(app.fromAppStore)
        .add(app.iconFile)
        .add(static_cast<int>(app.kind))
        .add(app.desktopEntry)
        .value();
}
