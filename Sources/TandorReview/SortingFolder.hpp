#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "TandorCore/Date.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/SortingFate.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// A folder into which files are moved to be decided later, with its fate.
// Only name and fate change after creation, and the path and name when the
// folder was renamed outside Tandor (see SortingStore::followFolders).
struct SortingFolder {
    UUID id;
    std::string name;
    std::string path;
    // Created by the system for sorting, rather than an existing folder registered.
    bool isTemporary = false;
    SortingFate fate = SortingFate::keep();
    // The days of a pileAfter fate count from here.
    Date createdAt;
    // Which folder it is, whatever its name; absent until it was seen.
    std::optional<FileIdentity> identity;

    // Whether the folder at path is this one, told by its identity: the one
    // place that tells a sorting folder by it. A folder not seen yet is any
    // folder at path; on a disk that numbers its items anew on each mount,
    // the folder at its own path on its disk.
    bool isAt(const std::string& path) const;

    // For pileAfter: createdAt plus `days` calendar days in the process's time
    // zone, at the same local time of day (so a day across a daylight-saving
    // change is 23 or 25 hours). Absent for the other fates, or when no such
    // date can be formed.
    std::optional<Date> dueDate() const;
    // now is at or after the due date.
    bool isDue(Date now) const;
    // Whole days of 86,400 seconds until the due date, any part counting as a
    // day; 0 once due. Absent when there is no due date.
    std::optional<std::int64_t> daysLeft(Date now) const;

    friend bool operator==(const SortingFolder&, const SortingFolder&) = default;
};

// JSON form: keys named as the fields, all six required but the identity,
// whose members "device" and "inode" stand in the object (FileIdentityJSON); paths in the lossless
// form, dates ISO 8601. Decoding throws DecodingError.
void to_json(nlohmann::json& value, const SortingFolder& folder);
void from_json(const nlohmann::json& value, SortingFolder& folder);

}  // namespace tandor

template <>
struct std::hash<tandor::SortingFolder> {
    std::size_t operator()(const tandor::SortingFolder& folder) const noexcept;
};
