/*
 * Fills the span from getrandom, asking each time only for the bytes still missing, retrying after
 * EINTR and returning false on any other failure.
 */
#include "TandorCore/RandomBytes.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace tandor {

bool fillRandomBytes(std::span<std::uint8_t> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short read is normal, so the loop goes on until filled reaches the span's size.
        filled += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace tandor
