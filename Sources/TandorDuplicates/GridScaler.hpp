#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tandor {

// Scales 8-bit RGB pixels to a square grid, such as the feature print's, with
// a Lanczos-3 filter stretched over the pixels each grid cell covers: sharp
// enough to keep edges where they are, smooth enough that fine texture does
// not alias. Width and height need not keep their ratio.
class GridScaler {
  public:
    GridScaler() = delete;

    // rgb holds width × height pixels of three bytes each, row by row; both
    // sides are at least one pixel. Returns side × side pixels in the same
    // layout.
    static std::vector<std::uint8_t> scaled(std::span<const std::uint8_t> rgb, int width,
                                            int height, int side);
};

}  // namespace tandor
