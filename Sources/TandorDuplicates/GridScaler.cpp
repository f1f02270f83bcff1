#include "TandorDuplicates/GridScaler.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tandor {
namespace {

constexpr int lobes = 3;
constexpr int channels = 3;

double lanczos(double x) {
    if (x == 0) {
        return 1;
    }
    if (std::fabs(x) >= lobes) {
        return 0;
    }
    const double px = std::numbers::pi * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// For each output pixel along one side, the input pixels it draws on (edges
// repeated) and their weights, which sum to one.
struct Taps {
    int perOutput = 0;
    std::vector<int> source;
    std::vector<float> weight;

    Taps(int from, int to) {
        const double scale = static_cast<double>(from) / to;
        const double stretch = std::max(scale, 1.0);
        const double reach = lobes * stretch;
        perOutput = static_cast<int>(std::ceil(2 * reach)) + 1;
        source.resize(static_cast<std::size_t>(to * perOutput));
        weight.resize(source.size());
        std::vector<double> weights(static_cast<std::size_t>(perOutput));
        for (int out = 0; out < to; ++out) {
            const double centre = (out + 0.5) * scale - 0.5;
            const int first = static_cast<int>(std::floor(centre - reach)) + 1;
            double total = 0;
            for (int k = 0; k < perOutput; ++k) {
                weights[static_cast<std::size_t>(k)] = lanczos((first + k - centre) / stretch);
                total += weights[static_cast<std::size_t>(k)];
            }
            for (int k = 0; k < perOutput; ++k) {
                const auto at = static_cast<std::size_t>(out * perOutput + k);
                source[at] = std::clamp(first + k, 0, from - 1);
                weight[at] = static_cast<float>(weights[static_cast<std::size_t>(k)] / total);
            }
        }
    }
};

}  // namespace

std::vector<std::uint8_t> GridScaler::scaled(std::span<const std::uint8_t> rgb, int width,
                                             int height, int side) {
    const Taps down(height, side);
    const Taps across(width, side);
    const auto rowLength = static_cast<std::size_t>(width * channels);
    std::vector<float> row(rowLength);
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(side * side * channels));
    auto* out = grid.data();
    for (int y = 0; y < side; ++y) {
        // The output row at full width: a weighted sum of whole input rows.
        std::fill(row.begin(), row.end(), 0.0f);
        for (int k = 0; k < down.perOutput; ++k) {
            const auto at = static_cast<std::size_t>(y * down.perOutput + k);
            const float w = down.weight[at];
            const std::uint8_t* input =
                rgb.data() + static_cast<std::size_t>(down.source[at]) * rowLength;
            for (std::size_t i = 0; i < rowLength; ++i) {
                row[i] += w * static_cast<float>(input[i]);
            }
        }
        for (int x = 0; x < side; ++x) {
            float sum[channels] = {0, 0, 0};
            for (int k = 0; k < across.perOutput; ++k) {
                const auto at = static_cast<std::size_t>(x * across.perOutput + k);
                const float* pixel =
                    row.data() + static_cast<std::size_t>(across.source[at]) * channels;
                for (int c = 0; c < channels; ++c) {
                    sum[c] += across.weight[at] * pixel[c];
                }
            }
            for (const float value : sum) {
                *out++ = static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return grid;
}

}  // namespace tandor
