#pragma once

#include <cstdint>
#include <span>

namespace tandor {

// Fills bytes from the system's random source, going on after an interrupted
// or short read. False when the source fails, with errno saying why.
bool fillRandomBytes(std::span<std::uint8_t> bytes);

}  // namespace tandor
