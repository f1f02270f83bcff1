#include "TandorDuplicates/GridScaler.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tandor {
namespace {

constexpr int lobes = 3;
constexpr int channels = 3;
// Between the two passes a level keeps this many bits below its integer part.
constexpr int levelFraction = 6;
// Weights of the second pass are fixed-point numbers with this many bits, so
// that its sums are whole numbers that the compiler runs several at a time.
constexpr int weightFraction = 14;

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

// For each output pixel along one side, the first input pixel it draws on (it
// may lie beyond the edge, which repeats) and the weights of that pixel and
// the next ones, which sum to one.
struct Taps {
    int perOutput = 0;
    std::vector<int> first;
    std::vector<double> weight;

    Taps(int from, int to) : first(static_cast<std::size_t>(to)) {
        const double scale = static_cast<double>(from) / to;
        const double stretch = std::max(scale, 1.0);
        const double reach = lobes * stretch;
        perOutput = static_cast<int>(std::ceil(2 * reach)) + 1;
        weight.resize(static_cast<std::size_t>(to * perOutput));
        for (int out = 0; out < to; ++out) {
            const double centre = (out + 0.5) * scale - 0.5;
            first[static_cast<std::size_t>(out)] = static_cast<int>(std::floor(centre - reach)) + 1;
            const auto weights = std::span(weight).subspan(
                static_cast<std::size_t>(out * perOutput), static_cast<std::size_t>(perOutput));
            double total = 0;
            for (int k = 0; k < perOutput; ++k) {
                const double x = first[static_cast<std::size_t>(out)] + k - centre;
                weights[static_cast<std::size_t>(k)] = lanczos(x / stretch);
                total += weights[static_cast<std::size_t>(k)];
            }
            for (double& w : weights) {
                w /= total;
            }
        }
    }

    // The weights as fixed-point numbers that sum to exactly one, so that a
    // flat colour comes out unchanged.
    std::vector<std::int16_t> fixedPoint() const {
        std::vector<std::int16_t> fixed(weight.size());
        for (std::size_t out = 0; out < first.size(); ++out) {
            const auto from = out * static_cast<std::size_t>(perOutput);
            const auto to = from + static_cast<std::size_t>(perOutput);
            int total = 0;
            for (std::size_t i = from; i < to; ++i) {
                fixed[i] =
                    static_cast<std::int16_t>(std::lround(std::ldexp(weight[i], weightFraction)));
                total += fixed[i];
            }
            const auto largest = std::max_element(fixed.begin() + static_cast<std::ptrdiff_t>(from),
                                                  fixed.begin() + static_cast<std::ptrdiff_t>(to));
            *largest = static_cast<std::int16_t>(*largest + (1 << weightFraction) - total);
        }
        return fixed;
    }
};

}  // namespace

std::vector<std::uint8_t> GridScaler::scaled(std::span<const std::uint8_t> rgb, int width,
                                             int height, int side) {
    const Taps down(height, side);
    const Taps across(width, side);
    const auto acrossWeights = across.fixedPoint();
    const auto rowLength = static_cast<std::size_t>(width * channels);
    std::vector<float> row(rowLength);
    // Each channel of the row on its own, the edge pixels repeated beyond both
    // ends, so that every output pixel reads a run of neighbouring values.
    const auto margin = static_cast<std::size_t>(across.perOutput);
    const auto planeLength = static_cast<std::size_t>(width) + 2 * margin;
    std::vector<std::int16_t> planes(channels * planeLength);
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(side * side * channels));
    auto* out = grid.data();
    for (int y = 0; y < side; ++y) {
        // The output row at full width: a weighted sum of whole input rows,
        // taken four at a time so that the row is read and written once for
        // every four of them.
        const auto inputRow = [&](int k) {
            const auto source =
                std::clamp(down.first[static_cast<std::size_t>(y)] + k, 0, height - 1);
            return rgb.data() + static_cast<std::size_t>(source) * rowLength;
        };
        const auto weightOf = [&](int k) {
            return static_cast<float>(
                down.weight[static_cast<std::size_t>(y * down.perOutput + k)]);
        };
        std::fill(row.begin(), row.end(), 0.0f);
        int tap = 0;
        for (; tap + 4 <= down.perOutput; tap += 4) {
            const std::uint8_t* a = inputRow(tap);
            const std::uint8_t* b = inputRow(tap + 1);
            const std::uint8_t* c = inputRow(tap + 2);
            const std::uint8_t* d = inputRow(tap + 3);
            const float wa = weightOf(tap), wb = weightOf(tap + 1), wc = weightOf(tap + 2),
                        wd = weightOf(tap + 3);
            for (std::size_t i = 0; i < rowLength; ++i) {
                row[i] += wa * static_cast<float>(a[i]) + wb * static_cast<float>(b[i]) +
                          wc * static_cast<float>(c[i]) + wd * static_cast<float>(d[i]);
            }
        }
        for (; tap < down.perOutput; ++tap) {
            const std::uint8_t* a = inputRow(tap);
            const float wa = weightOf(tap);
            for (std::size_t i = 0; i < rowLength; ++i) {
                row[i] += wa * static_cast<float>(a[i]);
            }
        }
        for (std::size_t c = 0; c < channels; ++c) {
            std::int16_t* plane = planes.data() + c * planeLength;
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
                const float level = row[x * channels + c] * (1 << levelFraction);
                plane[margin + x] = static_cast<std::int16_t>(level + (level < 0 ? -0.5f : 0.5f));
            }
            std::fill(plane, plane + margin, plane[margin]);
            std::fill(plane + margin + static_cast<std::size_t>(width), plane + planeLength,
                      plane[margin + static_cast<std::size_t>(width) - 1]);
        }
        for (int x = 0; x < side; ++x) {
            const std::int16_t* weights =
                acrossWeights.data() + static_cast<std::size_t>(x * across.perOutput);
            const auto start = static_cast<std::size_t>(static_cast<int>(margin) +
                                                        across.first[static_cast<std::size_t>(x)]);
            for (std::size_t c = 0; c < channels; ++c) {
                const std::int16_t* values = planes.data() + c * planeLength + start;
                int sum = 0;
                for (int k = 0; k < across.perOutput; ++k) {
                    sum += weights[k] * values[k];
                }
                constexpr int shift = levelFraction + weightFraction;
                *out++ = static_cast<std::uint8_t>(
                    std::clamp((sum + (1 << (shift - 1))) >> shift, 0, 255));
            }
        }
    }
    return grid;
}

}  // namespace tandor
