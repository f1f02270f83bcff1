#include "TandorReview/TrashName.hpp"

#include <charconv>
#include <climits>
#include <string_view>

#include "TandorCore/Paths.hpp"
#include "TandorReview/TrashPaths.hpp"

namespace tandor::TrashName {
namespace {

// The longest name in files/ whose "<name>.trashinfo" still fits in one file name.
constexpr std::size_t roomForName = NAME_MAX - TrashPaths::infoSuffix.size();

// How many bytes a UTF-8 character beginning with lead takes; 1 for a byte that
// cannot begin one.
std::size_t utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

// The start of text within limit bytes, cut before a UTF-8 character that the
// limit would split. Names are bytes: where they are not UTF-8, the cut falls on
// the limit itself, so a name never shrinks to nothing.
std::string_view utf8Prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    for (std::size_t back = 0; back <= 3 && back <= limit; ++back) {
        const auto byte = static_cast<unsigned char>(text[limit - back]);
        if ((byte & 0xC0) != 0x80) {
            return text.substr(0, utf8Length(byte) > back ? limit - back : limit);
        }
    }
    return text.substr(0, limit);
}

}  // namespace

std::string candidate(const std::string& name, unsigned long long number) {
    std::string counter;
    if (number != 1) {
        counter = std::to_string(number);
        counter.insert(counter.begin(), ' ');
    }
    const std::string extension = paths::extension(name);
    std::string_view stem = name;
    std::string tail = counter;
    if (!extension.empty()) {
        stem.remove_suffix(extension.size() + 1);
        tail += "." + extension;
    }
    if (stem.size() + tail.size() > roomForName && tail.size() > roomForName / 2) {
        stem = name;
        tail = counter;
    }
    return std::string(utf8Prefix(stem, roomForName - tail.size())) + tail;
}

bool isCandidate(const std::string& trashed, const std::string& name) {
    if (trashed == candidate(name, 1)) {
        return true;
    }
    for (std::size_t space = trashed.find(' '); space != std::string::npos;
         space = trashed.find(' ', space + 1)) {
        unsigned long long number = 0;
        const auto [end, error] =
            std::from_chars(trashed.data() + space + 1, trashed.data() + trashed.size(), number);
        if (error == std::errc{} && number > 1 && candidate(name, number) == trashed) {
            return true;
        }
    }
    return false;
}

}  // namespace tandor::TrashName
