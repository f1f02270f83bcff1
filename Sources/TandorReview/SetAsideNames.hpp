#pragma once

#include <map>
#include <string>
#include <vector>

#include "TandorCore/FileIdentity.hpp"

namespace tandor {

// Clears the old names of items that commits cut short had set aside on a
// disk that refuses the no-replace rename (see isSetAsideName). Keyed by
// folder, held lists the files that the Trash still holds of the items that
// left that folder. An entry under a set-aside name in one of those folders
// goes when it is another name of one of those files; any other stays, since
// it may be the only place of a save that landed at an old name. Returns what
// stayed, each path also said on the standard error.
std::vector<std::string> clearSetAsideNames(
    const std::map<std::string, std::vector<FileIdentity>>& held);

}  // namespace tandor
