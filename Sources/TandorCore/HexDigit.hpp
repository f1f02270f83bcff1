#pragma once

#include <optional>

namespace tandor {

// The value of a hexadecimal digit in either case, or nothing for another
// character.
constexpr std::optional<int> hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return std::nullopt;
}

}  // namespace tandor
