/*
 * Turns the text printed by the snapshot listing command into LocalSnapshot values. The text is
 * split into trimmed, non-empty lines, and each line that starts with the marker becomes a
 * snapshot. Its date comes from the first dot-separated piece of the name shaped like
 * yyyy-MM-dd-HHmmss, read as local time. A name without such a piece still becomes a snapshot,
 * with no date.
 */
#include "TandorSystem/LocalSnapshotParser.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "TandorCore/TextTrimming.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor::LocalSnapshotParser {
namespace {

constexpr std::string_view marker = "com.apple.TimeMachine.";

// LF, VT, FF and CR count as breaks, plus NEL and the Unicode line and paragraph separators. A CR
// LF pair therefore yields an empty line between them, which lines drops.
bool isLineBreak(std::int32_t codePoint) {
    return (codePoint >= 0x0A && codePoint <= 0x0D) || codePoint == 0x85 || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

// The non-empty lines of text, each without the spaces at its ends.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    const auto take = [&](std::size_t end) {
        const auto line = trimmingSpaces(text.substr(start, end - start));
        if (!line.empty()) {
            result.push_back(line);
        }
    };
    unicode::forEachCodePoint(text, [&](std::int32_t codePoint, std::string_view bytes) {
        if (isLineBreak(codePoint)) {
            // bytes points into text, so its distance from text's start is the byte offset of the
            // break. The next line starts after all of the break's bytes, which matters for the
            // multi-byte separators.
            const auto offset = static_cast<std::size_t>(bytes.data() - text.data());
            take(offset);
            start = offset + bytes.size();
        }
    });
    // The last line has no break after it, so it is taken here.
    take(text.size());
    return result;
}

std::optional<std::string_view> datePiece(std::string_view name) {
    std::size_t start = 0;
    // The <= lets a name that ends in a dot test its empty last piece. Once end reaches the size,
    // start passes it and the loop stops. Graphemes are counted here, so localDate checks the byte
    // length again.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        const auto piece = name.substr(start, end - start);
        if (unicode::graphemeCount(piece) == 17 &&
            std::count(piece.begin(), piece.end(), '-') == 3) {
            return piece;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The number in text[offset, offset + length), or absent unless all are ASCII digits.
std::optional<int> digits(std::string_view text, std::size_t offset, std::size_t length) {
    // Lengths are at most four digits here, so value stays far below the int limit.
    int value = 0;
    for (const char digit : text.substr(offset, length)) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

// "yyyy-MM-dd-HHmmss" as a local time; absent unless every field is in range.
std::optional<Date> localDate(std::string_view piece) {
    if (piece.size() != 17 || piece[4] != '-' || piece[7] != '-' || piece[10] != '-') {
        return std::nullopt;
    }
    const auto year = digits(piece, 0, 4);
    const auto month = digits(piece, 5, 2);
    const auto day = digits(piece, 8, 2);
    const auto hour = digits(piece, 11, 2);
    const auto minute = digits(piece, 13, 2);
    const auto second = digits(piece, 15, 2);
    // A year of 0 is refused.
    if (!year || !month || !day || !hour || !minute || !second || *year == 0) {
        return std::nullopt;
    }
    const std::chrono::year_month_day calendarDay{std::chrono::year{*year},
                                                  std::chrono::month{static_cast<unsigned>(*month)},
                                                  std::chrono::day{static_cast<unsigned>(*day)}};
    // year_month_day checks month and day together, so day 31 in a 30-day month, or 29 February
    // outside a leap year, is refused.
    if (!calendarDay.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = *year - 1900;
    fields.tm_mon = *month - 1;
    fields.tm_mday = *day;
    fields.tm_hour = *hour;
    fields.tm_min = *minute;
    fields.tm_sec = *second;
    // -1 leaves it to mktime to decide whether daylight saving time applies at that local time.
    fields.tm_isdst = -1;
    // errno is cleared first so that a value left by an earlier call is not read as a failure of
    // mktime.
    errno = 0;
    const std::time_t seconds = std::mktime(&fields);
    // -1 is also the valid second before 1970; only errno tells them apart.
    if (seconds == -1 && errno != 0) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace

std::vector<LocalSnapshot> parse(std::string_view output) {
    std::vector<LocalSnapshot> snapshots;
    for (const auto line : lines(output)) {
        if (line.starts_with(marker)) {
            // The whole line becomes the name. A date that cannot be read is left absent rather
            // than dropping the snapshot.
            snapshots.push_back({std::string(line), date(line)});
        }
    }
    return snapshots;
}

std::optional<Date> date(std::string_view name) {
    const auto piece = datePiece(name);
    return piece ? localDate(*piece) : std::nullopt;
}

}  // namespace tandor::LocalSnapshotParser
