#include "TandorReview/ResolvedPaths.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/FileMover.hpp"

namespace tandor {

std::string canonicalFolder(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        throw FileError("Cannot resolve", folder, errno);
    }
    return resolved.get();
}

std::string absolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return FileMover::clean(path);
    }
    return FileMover::clean(paths::join(canonicalFolder("."), path));
}

}  // namespace tandor
