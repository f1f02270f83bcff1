/*
 * Works out when a pileAfter sorting folder falls due, from its creation date plus calendar days
 * in local time, and tells whether the folder at a path is the registered one. It also turns a
 * folder into JSON and back, and hashes it. dueDate feeds both isDue and daysLeft. isAt reads the
 * disk on every call.
 */
#include "TandorReview/SortingFolder.hpp"

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/InodeNumbering.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"

namespace tandor {
namespace {

constexpr double dayInSeconds = 86400.0;

// Splits start into local calendar fields and moves the day of the month by days; mktime then
// carries any overflow into later months and years, so the 30th plus 5 in a 31-day month becomes
// the 4th of the next. Gives nothing when localtime fails, when the count does not fit an int, or
// when the result lies outside what Date can hold.
std::optional<Date> addingLocalDays(Date start, std::int64_t days) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(start);
    const std::time_t seconds = whole.time_since_epoch().count();
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    // tm_mday is an int, so both days and the summed day must fit its range; each is checked in 64
    // bits before narrowing.
    constexpr std::int64_t largest = std::numeric_limits<int>::max();
    if (days > largest || days < -largest) {
        return std::nullopt;
    }
    const std::int64_t day = local.tm_mday + days;
    if (day > largest || day < -largest) {
        return std::nullopt;
    }
    local.tm_mday = static_cast<int>(day);
    // Let the calendar decide whether daylight-saving time holds on the new day.
    local.tm_isdst = -1;
    const std::time_t due = std::mktime(&local);
    const auto latest = std::chrono::floor<std::chrono::seconds>(Date::max());
    const auto earliest = std::chrono::ceil<std::chrono::seconds>(Date::min());
    // The strict bounds keep from_time_t and the added fraction of a second inside Date's range.
    if (due == -1 || due >= latest.time_since_epoch().count() ||
        due <= earliest.time_since_epoch().count()) {
        return std::nullopt;
    }
    // Adds back the fraction of a second that floor dropped, so the due date keeps start's exact
    // time of day.
    return std::chrono::system_clock::from_time_t(due) + (start - whole);
}

}  // namespace

std::optional<Date> SortingFolder::dueDate() const {
    if (fate.fateCase() != SortingFate::Case::pileAfter) {
        return std::nullopt;
    }
    return addingLocalDays(createdAt, fate.days());
}

bool SortingFolder::isDue(Date now) const {
    const auto due = dueDate();
    return due && now >= *due;
}

std::optional<std::int64_t> SortingFolder::daysLeft(Date now) const {
    const auto due = dueDate();
    if (!due) {
        return std::nullopt;
    }
    // Counts in double seconds. For example, 129,600 s left gives ceil(1.5) = 2, exactly 86,400 s
    // gives 1, and a due date at or before now gives 0.
    const double interval = std::chrono::duration<double>(*due - now).count();
    if (interval <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(std::ceil(interval / dayInSeconds));
}

bool SortingFolder::isAt(const std::string& folderPath) const {
    struct stat there {};
    // lstat does not follow links, so a link to a folder never counts as the folder.
    const bool isFolder = ::lstat(folderPath.c_str(), &there) == 0 && S_ISDIR(there.st_mode);
    if (!identity) {
        return isFolder;
    }
    const auto seen = FileIdentity::of(folderPath);
    if (!seen) {
        return false;
    }
    // A folder's look changes with every item moved in. A disk that numbers
    // its items anew on each mount keeps no number of it either: there the
    // folder is known by its own place on its disk, and not followed
    // elsewhere. So is it, with its number, on a disk plugged in again under
    // another device number whose own identity was not known both times.
    const bool isOwnPlace =
        isFolder && folderPath == path && !seen->isOnAnotherVolumeThan(*identity);
    // Where the disk renumbers its items, the number says nothing, so only the own-place test
    // decides.
    if (!InodeNumbering::ofDiskAt(folderPath).keepsNumbers()) {
        return isOwnPlace;
    }
    // Otherwise, a full identity match finds the folder wherever it moved. At its own place the
    // inode alone is enough, since the device number may have changed when the disk was plugged in
    // again.
    return *seen == *identity || (isOwnPlace && seen->inode == identity->inode);
}

void to_json(nlohmann::json& value, const SortingFolder& folder) {
    value = {
        {"id", folder.id.string()},
        {"name", pathToJSON(folder.name)},
        {"path", pathToJSON(folder.path)},
        {"isTemporary", folder.isTemporary},
        {"fate", folder.fate},
        {"createdAt", iso8601String(folder.createdAt)},
    };
    // The identity's members go beside the other keys rather than nested, and fromMembers reads
    // them back from the same object.
    FileIdentityJSON::addMembers(value, folder.identity);
}

void from_json(const nlohmann::json& value, SortingFolder& folder) {
    decode::requireObject(value, "sorting folder");
    folder.id = decode::requireUUID(value, "id");
    folder.name = decode::requireString(value, "name");
    folder.path = decode::requireString(value, "path");
    folder.isTemporary = decode::requireBool(value, "isTemporary");
    folder.fate = decode::requireKey(value, "fate").get<SortingFate>();
    folder.createdAt = decode::requireDate(value, "createdAt");
    folder.identity = FileIdentityJSON::fromMembers(value);
}

}  // namespace tandor

// Hashes every field except identity, which equality does compare; folders that are equal still
// get equal hashes.
std::size_t std::hash<tandor::SortingFolder>::operator()(
    const tandor::SortingFolder& folder) const noexcept {
    return tandor::HashCombiner()
        .add(folder.id)
        .add(folder.name)
        .add(folder.path)
        .add(folder.isTemporary)
        .add(folder.fate)
        .add(folder.createdAt)
        .value();
}
