#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <functional>

#include "EveryButton.hpp"

// Every button of every screen and sheet of a fresh window, pressed once by
// Return from the running window, as the walk shows each screen in turn: the
// button is clicked once, nothing else is (no other button, no shortcut),
// and no QML error or warning is raised. The buttons are found by their type,
// so that a new one is pressed without anyone naming it here.
namespace tandor {
namespace {

class EveryButtonTest : public testing::EveryButton {
  protected:
    void press(QQuickWindow* in, QQuickItem* button, const std::function<QQuickItem*()>&) override {
        ASSERT_NO_FATAL_FAILURE(pressByReturn(in, button));
    }
};

TEST_P(EveryButtonTest, ReturnPressesEachButtonOnceWithoutAnError) {
    ASSERT_NO_FATAL_FAILURE(pressEverything());
}

INSTANTIATE_TEST_SUITE_P(English, EveryButtonTest, ::testing::Values("en"));

}  // namespace
}  // namespace tandor
