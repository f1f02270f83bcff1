/*
 * Builds and recognises set-aside names. setAsideName draws 16 random bytes and writes them as 32
 * upper-case hex digits after the prefix and the optional key. isSetAsideName strips that same
 * prefix and key, then accepts either a run of 32 digits or the 8-4-4-4-12 identifier shape.
 */
#include "TandorCore/SetAsideName.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "TandorCore/RandomBytes.hpp"

namespace tandor {
namespace {

constexpr std::string_view setAsidePrefix = ".tandor-removing-";
constexpr std::size_t randomDigits = 32;

bool isUpperHexDigit(char digit) {
    return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
}

// 32 hexadecimal digits, or an identifier in groups of 8-4-4-4-12.
bool isRandomPart(std::string_view part) {
    if (part.size() == randomDigits) {
        return std::all_of(part.begin(), part.end(), isUpperHexDigit);
    }
    // Each '.' stands for one hex digit and only the '-' positions are fixed, so the shape is 36
    // characters long.
    constexpr std::string_view identifierShape = "........-....-....-....-............";
    return part.size() == identifierShape.size() &&
           std::equal(part.begin(), part.end(), identifierShape.begin(),
                      [](char digit, char shape) {
                          return shape == '-' ? digit == '-' : isUpperHexDigit(digit);
                      });
}

}  // namespace

std::optional<std::string> setAsideName(std::string_view key) {
    // Two hex digits per byte, so 16 bytes give the 32 digits.
    std::array<std::uint8_t, randomDigits / 2> bytes{};
    if (!fillRandomBytes(bytes)) {
        return std::nullopt;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name(setAsidePrefix);
    if (!key.empty()) {
        name.append(key).append("-");
    }
    for (const std::uint8_t byte : bytes) {
        // High nibble first: byte 0x3C becomes "3C".
        name += hex[byte >> 4];
        name += hex[byte & 0x0F];
    }
    return name;
}

bool isSetAsideName(std::string_view name, std::string_view key) {
    if (!name.starts_with(setAsidePrefix)) {
        return false;
    }
    name.remove_prefix(setAsidePrefix.size());
    if (!key.empty()) {
        // The key must be followed by '-', so key "a" does not match a name keyed "ab".
        const std::string keyed = std::string(key) + "-";
        if (!name.starts_with(keyed)) {
            return false;
        }
        name.remove_prefix(keyed.size());
    }
    // What is left must be exactly the random part, with nothing before or after it.
    return isRandomPart(name);
}

}  // namespace tandor
