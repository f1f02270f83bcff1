#pragma once

#include <optional>
#include <string>

namespace tandor {

// Why an item may never go to the Trash: moving it would wreck the home
// folder, Tandor itself or a Trash.
enum class ProtectedPlace {
    // The home folder itself.
    homeFolder,
    // A folder holding the home folder, "/" among them.
    holdsHomeFolder,
    // Tandor's support folder, anything in it or a folder holding it; Tandor's
    // cache folder or anything in it. A folder holding only the cache folder
    // may go: Tandor fills the cache again.
    ownData,
    // The home Trash or the Trash of the item's own disk, anything in it or a
    // folder holding it.
    trash,
};

// The one rule set of what may never go to the Trash, for every caller that
// proposes, piles or moves an item: why the item at path (absolute and
// normalised) is protected, or nothing. The item and each place are compared
// as written and with their links resolved, so that no link leads into a
// place; a link is judged by where it lies, not where it points, since the
// link itself is what would move. Reads the disk: the places are resolved and
// the item's disk is found from its folder.
std::optional<ProtectedPlace> protectedPlaceOf(const std::string& path);

}  // namespace tandor
