/*
 * Trims text by code point class or by byte set and returns views into the original text. The
 * Unicode trims walk every code point once, keeping the offset of the first kept code point and
 * the end of the last one.
 */
#include "TandorCore/TextTrimming.hpp"

#include <utf8proc.h>

#include <algorithm>

#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

bool isSpace(utf8proc_int32_t codePoint) {
    return codePoint == '\t' || utf8proc_category(codePoint) == UTF8PROC_CATEGORY_ZS;
}

bool isWhiteSpace(utf8proc_int32_t codePoint) {
    if ((codePoint >= 0x09 && codePoint <= 0x0D) || codePoint == 0x85) {
        return true;
    }
    switch (utf8proc_category(codePoint)) {
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return true;
        default:
            return false;
    }
}

// text from its first to its last code point that trimmed does not take.
std::string_view trimming(std::string_view text, bool (*trimmed)(utf8proc_int32_t)) {
    std::size_t start = text.size();
    std::size_t end = 0;
    unicode::forEachCodePoint(text, [&](std::int32_t codePoint, std::string_view bytes) {
        // A negative code point is kept as if nothing trimmed it, so the range never drops those
        // bytes.
        if (codePoint < 0 || !trimmed(codePoint)) {
            // The offset is taken from where the code point's bytes sit inside text, since the
            // callback gives a view, not a position.
            const auto offset = static_cast<std::size_t>(bytes.data() - text.data());
            start = std::min(start, offset);
            end = offset + bytes.size();
        }
    });
    // When nothing is kept, start stays at size and end at 0, which gives an empty view. For "  a
    // " only offset 2 is kept, giving start 2 and end 3.
    return start < end ? text.substr(start, end - start) : std::string_view();
}

}  // namespace

std::string_view trimmingWhiteSpace(std::string_view text) {
    return trimming(text, isWhiteSpace);
}

std::string_view trimmingSpaces(std::string_view text) {
    return trimming(text, isSpace);
}

std::string_view trimmingBytes(std::string_view text, std::string_view bytes) {
    const auto start = text.find_first_not_of(bytes);
    if (start == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot be npos once start found a kept byte. "xxabx" trimmed of "x" gives
    // start 2 and last 3, so the length is 2.
    return text.substr(start, text.find_last_not_of(bytes) - start + 1);
}

}  // namespace tandor
