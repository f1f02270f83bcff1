// Every screen and sheet of the main window, at the minimum and the default
// size, in both languages, over a home of long names: no control out of reach,
// no text cut without an ellipsis or a wrap, and none drawn too small to read.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "EveryScreen.hpp"
#include "LayoutFaults.hpp"

namespace tandor::window_reach_tests {
namespace {

struct WindowSize {
    int width;
    int height;
};
constexpr WindowSize sizes[] = {{900, 560}, {1100, 720}};

class EveryScreenInReach : public testing::EveryScreen {
  protected:
    // The faults at both sizes of what shows now, and what else the screen
    // asks of its layout.
    void check(const char* screen, const std::function<QStringList()>& layout) override {
        for (const WindowSize size : sizes) {
            window->resize(size.width, size.height);
            settle();
            QStringList faults = testing::layoutFaults(window) + testing::smallTextFaults(window);
            if (layout) {
                faults += layout();
            }
            EXPECT_TRUE(faults.isEmpty())
                << screen << " at " << size.width << "×" << size.height << " in " << GetParam()
                << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        }
    }
};

TEST_P(EveryScreenInReach, AtTheMinimumAndTheDefaultSize) {
    walk();
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenInReach, ::testing::Values("en", "it"));

}  // namespace
}  // namespace tandor::window_reach_tests
