#pragma once

#include <cerrno>

#include "TandorCore/NoReplaceRename.hpp"

namespace tandor::testing {

// A disk without the no-replace rename on which the old name of a moved file,
// once set aside, cannot be removed: the move happens, and the old name stays
// under its private name. For a RenameCallsOverride.
inline RenameCalls keepingOldNamesAside() {
    return {[](int, const char*, int, const char*) {
                errno = EINVAL;
                return -1;
            },
            RenameCalls::system().link, ::renameat,
            [](int, const char*, int) {
                errno = EIO;
                return -1;
            }};
}

}  // namespace tandor::testing
