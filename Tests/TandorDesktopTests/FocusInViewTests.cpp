// The keyboard focus in the main window at its least size, 900×560: the
// focused control stays in view when what the keys did moves it, and the
// welcome pages and the windows opened by keys ring it.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "FileSuggestions.hpp"
#include "MainWindow.hpp"
#include "QuickItems.hpp"
#include "Results/SuggestionListModel.hpp"
#include "TandorCore/Suggestion.hpp"
#include "TestSupport/FileContents.hpp"

namespace tandor {
namespace {

QRectF sceneBounds(const QQuickItem* item) {
    return item->mapRectToScene(item->boundingRect());
}

class FocusInView : public testing::MainWindowFixture {
  protected:
    // Call it under ASSERT_NO_FATAL_FAILURE.
    void load(bool onboardingDone = true) {
        QSettings().setValue("didFinishOnboarding", onboardingDone);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->resize(900, 560);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }

    // Call it under ASSERT_NO_FATAL_FAILURE.
    void scan() {
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        settle();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(window, key, modifiers);
        settle();
    }

    // A few frames: what the last key set off has been laid out and scrolled.
    void settleFrames() const {
        for (int frame = 0; frame < 4; ++frame) {
            settle();
        }
    }

    QQuickItem* focused() const { return window->activeFocusItem(); }

    // Presses Tab until `wanted` holds of the focused item; false when forty
    // presses do not get there.
    template <typename Wanted>
    bool tabUntil(Wanted wanted) {
        for (int step = 0; step < 40 && !wanted(focused()); ++step) {
            press(Qt::Key_Tab);
        }
        return wanted(focused());
    }

    // Whether the focused item lies whole inside `area` of the window, and
    // inside the window.
    ::testing::AssertionResult focusShowsIn(const QRectF& area) const {
        const QRectF place = sceneBounds(focused());
        if (area.contains(place) && QRectF(0, 0, 900, 560).contains(place)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << focused()->metaObject()->className() << " at y " << place.top() << " to "
               << place.bottom() << ", outside " << area.top() << " to " << area.bottom();
    }

    // The pixels around the focused item that the focus ring of `shown`
    // changes: zero when it draws none there.
    static int ringPixels(QQuickWindow* shown) {
        QQuickItem* ring = nullptr;
        for (auto* item : shown->findChildren<QQuickItem*>()) {
            if (item->inherits("tandor::ui::KeyboardFocus")) {
                ring = item;
            }
        }
        QQuickItem* item = shown->activeFocusItem();
        if (ring == nullptr || item == nullptr || !testing::drawsAFrame(shown)) {
            return 0;
        }
        const QImage with = shown->grabWindow();
        ring->setOpacity(0);
        const QImage without = shown->grabWindow();
        ring->setOpacity(1);
        const QRect band = sceneBounds(item).toAlignedRect().adjusted(-5, -5, 5, 5) & with.rect();
        int changed = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor a = with.pixelColor(x, y);
                const QColor b = without.pixelColor(x, y);
                changed += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                     std::abs(a.blue() - b.blue())}) >= 48
                               ? 1
                               : 0;
            }
        }
        return changed;
    }

    // Three quarters of a 2-px ring around the focused item of `shown`.
    static ::testing::AssertionResult ringed(QQuickWindow* shown, const char* where) {
        const QRectF place = sceneBounds(shown->activeFocusItem());
        const int needed = int(3 * (place.width() + place.height()));
        const int drawn = ringPixels(shown);
        if (drawn >= needed) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << where << ": " << shown->activeFocusItem()->metaObject()->className() << " \""
               << shown->activeFocusItem()->objectName().toStdString() << "\" has " << drawn
               << " pixels of ring, not " << needed;
    }
};

// The line that says a suggestion went onto the pile takes the focus and
// grows the card under its button only in the next frame: a card at the
// foot of the list must not leave it below the window.
TEST_F(FocusInView, TheLineThatSaysACardWentOnThePileShowsInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(scan());
    showTab("Suggestions");
    auto* list = window->findChild<SuggestionListModel*>(QStringLiteral("suggestionList"));
    ASSERT_NE(list, nullptr);
    list->setContent(
        testing::fileSuggestions(home / "Large", "Large files", StorageCategory::largeFiles,
                                 SafetyLevel::needsReview, 12, 5),
        {});
    settle();
    QQuickItem* cards = first("suggestionCard")->parentItem()->parentItem();
    ASSERT_TRUE(cards->inherits("QQuickListView"));

    // The main button of the fifth card, which Tab scrolls to the list's foot.
    const auto cardOf = [](QQuickItem* item) {
        while (item != nullptr && item->objectName() != QLatin1String("suggestionCard")) {
            item = item->parentItem();
        }
        return item;
    };
    ASSERT_TRUE(tabUntil([&](QQuickItem* item) {
        QQuickItem* card = cardOf(item);
        return card != nullptr && card->property("index").toInt() == 4 &&
               item->property("text").toString() == QStringLiteral("Add to pile");
    }));
    ASSERT_TRUE(focusShowsIn(sceneBounds(cards)));
    press(Qt::Key_Return);
    settleFrames();
    ASSERT_EQ(focused()->property("text").toString(),
              QStringLiteral("Large files 4, 5 bytes, on the pile"));
    EXPECT_TRUE(focusShowsIn(sceneBounds(cards)));
}

// Putting one of a kind's largest files on the pile makes the list of files
// again under the focus: the focus goes on to the next file's button, in
// view, not to whatever the list's old places put nearest.
TEST_F(FocusInView, AddingALargestFileToThePileByKeysFocusesTheNextFileInView) {
    for (int index = 0; index < 10; ++index) {
        testing::writeFile(home / ("Downloads/archive " + std::to_string(index) + ".zip"),
                           std::string(std::size_t(2'000'000 + 10'000 * index), 'z'));
    }
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(scan());
    showTab("Categories");
    // A largest file's row holds its path, its size, Show and Add to pile.
    const auto rowOf = [](QQuickItem* item) {
        return item != nullptr && item->parentItem() != nullptr &&
                       item->parentItem()->property("modelData").isValid()
                   ? item->parentItem()->property("index").toInt()
                   : -1;
    };
    const auto isAdd = [](QQuickItem* item) {
        return item->property("text").toString() == QStringLiteral("⇩");
    };
    press(Qt::Key_Tab);
    ASSERT_TRUE(tabUntil([&](QQuickItem* item) { return rowOf(item) == 7 && isAdd(item); }));
    QQuickItem* detail = focused();
    while (!detail->inherits("QQuickFlickable")) {
        detail = detail->parentItem();
    }
    press(Qt::Key_Space);
    settleFrames();
    EXPECT_EQ(rowOf(focused()), 8);
    EXPECT_TRUE(isAdd(focused()));
    EXPECT_TRUE(focusShowsIn(sceneBounds(detail)));
}

// Each page of the tour and the pages after it put the focus on their
// heading, which the ring shows once the keys are in use.
TEST_F(FocusInView, TheWelcomePagesRingTheirHeading) {
    ASSERT_NO_FATAL_FAILURE(load(false));
    for (int page = 1; page <= 3; ++page) {
        press(Qt::Key_Right);
        // Once the page has slid in whole.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first("tourPages")->property("busy").toBool(); },
                                    10'000));
        ASSERT_EQ(focused()->objectName(), "pageTitle");
        EXPECT_TRUE(ringed(window, ("tour page " + std::to_string(page)).c_str()));
    }
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("accessPage") != nullptr; }, 10'000));
    settle();
    EXPECT_EQ(focused()->objectName(), "pageTitle");
    EXPECT_TRUE(ringed(window, "access page"));
}

// Settings opened by its shortcut, the first key pressed, shows at once
// where its keys are.
TEST_F(FocusInView, SettingsOpenedByKeysRingsItsFocusedControl) {
    ASSERT_NO_FATAL_FAILURE(load());
    press(Qt::Key_Comma, Qt::ControlModifier);
    auto* settings = window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->activeFocusItem() != nullptr; }, 10'000));
    EXPECT_EQ(settings->activeFocusItem()->objectName(), "languageChoice");
    EXPECT_TRUE(ringed(settings, "Settings"));
    settings->close();
}

}  // namespace
}  // namespace tandor
