#pragma once

#include <optional>
#include <string>

namespace tandor {

// What is at a path the user chose as a sorting folder, looked at without
// following a link there: only a folder of its own may be registered, since a
// link could later lead somewhere else and moves would follow it there.
struct SortingFolderChoice {
    enum class Kind {
        folder,
        link,
        // Nothing, or anything that is neither.
        other,
    };

    Kind kind = Kind::other;
    // For a link: the folder it leads to, with no link in its path; nothing
    // when it leads to no folder.
    std::optional<std::string> linkedFolder;

    static SortingFolderChoice at(const std::string& path);
};

}  // namespace tandor
