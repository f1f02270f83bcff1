/*
 * Makes paths absolute: folders are resolved through realPath, and other paths are normalized as
 * text, with relative ones first joined to the resolved working folder.
 */
#include "TandorReview/ResolvedPaths.hpp"

#include <cerrno>

#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {

std::string canonicalFolder(const std::string& folder) {
    auto resolved = paths::realPath(folder);
    if (!resolved) {
        throw FileError("Cannot resolve", folder, errno);
    }
    return *resolved;
}

std::string absolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return paths::lexicallyNormal(path);
    }
    return paths::lexicallyNormal(paths::join(canonicalFolder("."), path));
}

}  // namespace tandor
