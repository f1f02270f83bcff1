/*
 * Makes random identifiers, parses and prints their 36-character dashed hex form, and reads and
 * writes them as JSON strings. The printed form is uppercase, but parsing accepts either case.
 * Also hashes the 16 bytes so the identifiers can be map keys.
 */
#include "TandorReview/UUID.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/RandomBytes.hpp"

namespace tandor {
namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";
// Offsets of the four dashes in the 36-character text: 8-4-4-4-12 hex digits.
constexpr std::array<std::size_t, 4> dashPositions{8, 13, 18, 23};

bool isDashPosition(std::size_t position) {
    for (const auto dash : dashPositions) {
        if (dash == position) {
            return true;
        }
    }
    return false;
}

int hexValue(char digit) {
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    const auto position = hexDigits.find(digit);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

}  // namespace

UUID UUID::random() {
    UUID id;
    if (!fillRandomBytes(id.bytes_)) {
        throw std::runtime_error(std::string("Cannot draw a random identifier: ") +
                                 std::strerror(errno));
    }
    // Sets the version nibble to 4 and the top two bits of byte 8 to 10, the marks of a random
    // identifier.
    id.bytes_[6] = static_cast<std::uint8_t>((id.bytes_[6] & 0x0F) | 0x40);
    id.bytes_[8] = static_cast<std::uint8_t>((id.bytes_[8] & 0x3F) | 0x80);
    return id;
}

std::optional<UUID> UUID::fromString(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    UUID id;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDashPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int high = hexValue(text[i]);
        // Each non-dash position starts a pair of digits; the pairs never straddle a dash, so i +
        // 1 stays inside the text.
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        id.bytes_[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        ++i;
    }
    return id;
}

std::string UUID::string() const {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Dashes are placed by the length of the text so far, so a dash goes in once the text
        // reaches offset 8, 13, 18 or 23.
        if (isDashPosition(text.size())) {
            text += '-';
        }
        text += hexDigits[bytes_[i] >> 4];
        text += hexDigits[bytes_[i] & 0x0F];
    }
    return text;
}

void to_json(nlohmann::json& value, const UUID& id) {
    value = id.string();
}

namespace decode {

UUID requireUUID(const nlohmann::json& object, std::string_view key) {
    const auto& value = requireKey(object, key);
    const auto id =
        value.is_string() ? UUID::fromString(value.get_ref<const std::string&>()) : std::nullopt;
    if (!id) {
        throw DecodingError("Expected a UUID for \"" + std::string(key) + "\"");
    }
    return *id;
}

std::optional<UUID> optionalUUID(const nlohmann::json& object, std::string_view key) {
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    return requireUUID(object, key);
}

}  // namespace decode
}  // namespace tandor

std::size_t std::hash<tandor::UUID>::operator()(const tandor::UUID& id) const noexcept {
    std::size_t seed = 0;
    for (const auto byte : id.bytes_) {
        // A polynomial over the bytes with base 131, wrapping on overflow.
        seed = seed * 131 + byte;
    }
    return seed;
}
