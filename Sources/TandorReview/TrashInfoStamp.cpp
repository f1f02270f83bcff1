/*
 * Reads an info file's DeletionDate value and the file's byte size, so that two files under one
 * name can be told apart. Missing, unreadable or non-ASCII dates give nothing.
 */
#include "TandorReview/TrashInfoStamp.hpp"

#include <algorithm>
#include <string_view>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileError.hpp"

namespace tandor {

std::optional<TrashInfoStamp> TrashInfoStamp::of(const std::string& infoPath) {
    std::optional<std::string> contents;
    try {
        contents = readFileIfPresent(infoPath, LinkAtPath::refuse);
    } catch (const FileError&) {
        return std::nullopt;
    }
    return contents ? ofContents(*contents) : std::nullopt;
}

std::optional<TrashInfoStamp> TrashInfoStamp::ofContents(const std::string& contents) {
    constexpr std::string_view key = "\nDeletionDate=";
    const auto start = contents.find(key);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const auto valueStart = start + key.size();
    // The value runs to the next newline, or to the end when the date line has none; size counts
    // the whole contents.
    std::string date = contents.substr(valueStart, contents.find('\n', valueStart) - valueStart);
    // A date is plain ASCII; anything else is no stamp the history could store.
    if (!std::all_of(date.begin(), date.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
        return std::nullopt;
    }
    return TrashInfoStamp{std::move(date), static_cast<std::int64_t>(contents.size())};
}

}  // namespace tandor
