#include "CommitWindow/DrawingWindow.hpp"

#include <QSettings>
#include <algorithm>
#include <cstdio>

#include "ApplicationStart.hpp"
#include "Shell/ShellSettings.hpp"

namespace tandor::bench {

// The longest time between two frames from the last frame before start to the
// first frame after end, in milliseconds.
double longestGap(const std::vector<Clock::time_point>& frames, Clock::time_point start,
                  Clock::time_point end) {
    double longest = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i] >= start && frames[i - 1] <= end) {
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
        }
    }
    return longest;
}

void prepareApplication() {
    ApplicationStart::nameAndStyle();
    QSettings().setValue(ShellSettings::didFinishOnboardingKey, true);
}

// Prints "<gap ms> <s> <stretch ms>".
void printRun(const DrawingWindow& window, Clock::time_point start, Clock::time_point end) {
    std::printf("%.1f %.3f %.1f\n", longestGap(window.frames(), start, end),
                std::chrono::duration<double>(end - start).count(),
                longestGap(window.ticks(), start, end));
    std::fflush(stdout);
}

}  // namespace tandor::bench
