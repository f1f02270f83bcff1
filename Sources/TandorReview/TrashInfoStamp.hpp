#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tandor {

// What tells a Trash's info file from another one written later under the
// same name, once the first item left the Trash through another tool: its
// DeletionDate and its size. Both are the file's own content, so a copy of
// the Trash keeps them.
struct TrashInfoStamp {
    std::string deletionDate;
    std::int64_t size = 0;

    // The stamp of the info file at infoPath (never followed when a link), or
    // nothing when it cannot be read or has no plain ASCII DeletionDate.
    static std::optional<TrashInfoStamp> of(const std::string& infoPath);
    // The stamp of an info file that holds contents.
    static std::optional<TrashInfoStamp> ofContents(const std::string& contents);

    friend bool operator==(const TrashInfoStamp&, const TrashInfoStamp&) = default;
};

}  // namespace tandor
