/*
 * Byte-level path text helpers; only realPath reads the disk. trimmingTrailingSlashes feeds
 * lastComponent and deletingLastComponent. lastComponent in turn feeds extension,
 * nameWithoutExtension and isEntryOf, and components feeds lexicallyNormal. refuseNul throws
 * FileError for a path holding a NUL.
 */
#include "TandorCore/Paths.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "TandorCore/FileError.hpp"

namespace tandor::paths {
namespace {

std::string_view trimmingTrailingSlashes(std::string_view path) {
    // One character is always kept, so "///" gives "/" while "a//" gives "a".
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

}  // namespace

std::string lastComponent(std::string_view path) {
    const std::string_view trimmed = trimmingTrailingSlashes(path);
    if (trimmed == "/") {
        return "/";
    }
    // For "a/b/" the trimmed text is "a/b", the slash is at 1, and the result is "b".
    const auto slash = trimmed.rfind('/');
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

std::string deletingLastComponent(std::string_view path) {
    const std::string_view trimmed = trimmingTrailingSlashes(path);
    const auto slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) {
        return "";
    }
    // A slash at index 0 means the parent is the root: "/a" gives "/".
    if (slash == 0) {
        return "/";
    }
    // Slashes before the last component go too: "/a//b" cuts to "/a/", which trims to "/a".
    return std::string(trimmingTrailingSlashes(trimmed.substr(0, slash)));
}

std::string extension(std::string_view path) {
    const std::string name = lastComponent(path);
    const auto dot = name.rfind('.');
    // "a.tar.gz" gives "gz"; ".zshrc" has its only dot at 0 and gives "".
    if (dot == std::string::npos || dot == 0) {
        return "";
    }
    return name.substr(dot + 1);
}

std::string nameWithoutExtension(std::string_view path) {
    const std::string name = lastComponent(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return name;
    }
    return name.substr(0, dot);
}

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> pieces;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        // Empty pieces from doubled, leading or trailing slashes are skipped: "//a/./b/" gives a,
        // ., b.
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return pieces;
}

std::string lexicallyNormal(std::string_view path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string_view> kept;
    for (const auto piece : components(path)) {
        if (piece == ".") {
            continue;
        }
        // "/a/../b" gives "/b" and "/.." gives "/"; in a relative path ".." falls through and is
        // kept, so "a/../b" stays as it is.
        if (piece == ".." && absolute) {
            if (!kept.empty()) {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(piece);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += kept[i];
    }
    // Only a non-empty relative path can end up empty here, as "./." does, and it becomes "."; ""
    // stays "".
    if (result.empty() && !path.empty()) {
        return ".";
    }
    return result;
}

std::string join(std::string_view folder, std::string_view name) {
    // Leading slashes of name are dropped, so join("/a", "/b") gives "/a/b" rather than an
    // absolute name.
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    if (folder.empty()) {
        return std::string(name);
    }
    std::string joined(folder);
    if (joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

bool isInside(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        // Under "/" every absolute path longer than "/" is inside.
        return path.size() > 1 && path.front() == '/';
    }
    // The size test needs at least one byte after the separating "/", so "/a/" is not inside "/a".
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

bool isEntryOf(std::string_view path, std::string_view folder) {
    const std::string name = lastComponent(path);
    // Comparing with the rejoined path rejects spellings such as "/a//b" or a trailing "/" for
    // folder "/a".
    return name != "." && name != ".." && !name.empty() && path == join(folder, name);
}

std::optional<std::string> realPath(const std::string& path) {
    // realpath given nullptr allocates its result, which unique_ptr frees with std::free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::optional<std::string>(resolved.get()) : std::nullopt;
}

bool holdsNul(std::string_view path) {
    return path.find('\0') != std::string_view::npos;
}

void refuseNul(std::string_view path, const std::string& action) {
    if (!holdsNul(path)) {
        return;
    }
    std::string shown;
    // Each NUL is shown as the two characters "\0" so the message stays readable.
    for (const char byte : path) {
        shown += byte == '\0' ? std::string_view("\\0") : std::string_view(&byte, 1);
    }
    throw FileError(action, shown, EINVAL);
}

}  // namespace tandor::paths
