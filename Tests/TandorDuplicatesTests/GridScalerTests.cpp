#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "TandorDuplicates/GridScaler.hpp"

namespace tandor {
namespace {

using Pixel = std::array<std::uint8_t, 3>;

std::vector<std::uint8_t> image(int width, int height,
                                const std::function<Pixel(int x, int y)>& colour) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const auto level : colour(x, y)) {
                rgb.push_back(level);
            }
        }
    }
    return rgb;
}

Pixel at(const std::vector<std::uint8_t>& grid, int side, int x, int y) {
    const auto i = static_cast<std::size_t>((y * side + x) * 3);
    return {grid[i], grid[i + 1], grid[i + 2]};
}

// A flat colour stays exactly that colour whether the image shrinks, grows or
// changes its ratio; an edge stays where it was, with the colours on either
// side untouched beyond the filter's three cells of reach.
TEST(GridScaler, KeepsColoursAndEdgesWhereTheyAre) {
    constexpr int side = 16;
    constexpr Pixel teal{20, 140, 150};
    constexpr Pixel red{230, 30, 20};
    constexpr Pixel blue{10, 40, 220};
    // Red before the middle of the grid along one side, blue after it, and
    // nothing expected within reach of the edge.
    const auto split = [&](int cell) -> std::optional<Pixel> {
        if (cell >= side / 2 - 3 && cell < side / 2 + 3) {
            return std::nullopt;
        }
        return cell < side / 2 ? red : blue;
    };
    struct Case {
        const char* what;
        int width, height;
        std::function<Pixel(int, int)> colour;
        std::function<std::optional<Pixel>(int x, int y)> expected;
    };
    const Case cases[] = {
        {"flat, shrunk and squeezed", 500, 375, [&](int, int) { return teal; },
         [&](int, int) { return teal; }},
        {"flat, grown", 7, 5, [&](int, int) { return teal; }, [&](int, int) { return teal; }},
        {"red left of blue", 500, 375, [&](int x, int) { return x < 250 ? red : blue; },
         [&](int x, int) { return split(x); }},
        {"red above blue", 300, 600, [&](int, int y) { return y < 300 ? red : blue; },
         [&](int, int y) { return split(y); }},
    };
    for (const auto& c : cases) {
        const auto grid =
            GridScaler::scaled(image(c.width, c.height, c.colour), c.width, c.height, side);
        ASSERT_EQ(grid.size(), static_cast<std::size_t>(side * side * 3)) << c.what;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (const auto expected = c.expected(x, y)) {
                    EXPECT_EQ(at(grid, side, x, y), *expected)
                        << c.what << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tandor
