#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "QuickItems.hpp"

namespace tandor::testing {

// Until a deck's first card has faded in and what opens over it with the
// deck (the tutorial, the keys tip) has opened. Call it under
// ASSERT_NO_FATAL_FAILURE.
inline void waitForTheDeck(QQuickItem* root) {
    const auto only = [root](const char* name) {
        const auto items = visibleItems(root, QString::fromUtf8(name));
        return items.size() == 1 ? items.front() : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* card = only("topCard");
            return card != nullptr && card->opacity() == 1;
        },
        5000));
    for (const char* name : {"tutorialNext", "closeTipButton"}) {
        if (QQuickItem* item = only(name)) {
            ASSERT_TRUE(popupOpened(item)) << name;
        }
    }
    ASSERT_TRUE(drawsAFrame(root->window()));
}

}  // namespace tandor::testing
