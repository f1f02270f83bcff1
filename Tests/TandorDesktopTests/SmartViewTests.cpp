/*
 * Drives the main window's Smart tab through its QML items, found by object name. The fixture
 * commits a pile of three old .dmg files from Downloads, then writes two newer ones, rescans,
 * loads the window and shows the Smart tab. Tests click buttons, wait for background runs by
 * polling the run button's enabled state, and check cards, messages, keyboard focus and the pile's
 * change signal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::smart_view_tests {
namespace {

using testing::clickAndSettle;
using testing::itemWithText;

// The main window on a fixture home whose history holds three .dmg files
// moved out of Downloads, scanned with two more there, on the Smart tab.
class SmartTabTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (const std::string name : {"old1.dmg", "old2.dmg", "old3.dmg"}) {
            testing::writeAgedFile(home / ("Downloads/" + name), 2'000'000, 60);
            // The files go on the pile before the commit so that moving them leaves a history for
            // the proposal to learn from.
            ASSERT_TRUE(model.pile()->add({home / ("Downloads/" + name), 2'000'000, std::nullopt}));
        }
        testing::commitPile(model);
        ASSERT_EQ(model.pile()->count(), 0);
        // These are written after the commit so only they remain for the proposal to pick: 2 ×
        // 3,000,000 bytes gives the "2 items, 6 MB" preview checked below.
        testing::writeAgedFile(home / "Downloads/new1.dmg", 3'000'000, 60);
        testing::writeAgedFile(home / "Downloads/new2.dmg", 3'000'000, 60);
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));

        ASSERT_NO_FATAL_FAILURE(loadWindow());
        showTab("Smart");
    }

    // Yields an empty string when no smartMessage item is shown, so checks fail on the text
    // instead of dereferencing null.
    QString message() const {
        const auto* text = first("smartMessage");
        return text == nullptr ? QString() : text->property("text").toString();
    }
};

TEST_F(SmartTabTest, APreviewedProposalIsTurnedOnRunIntoThePileAndTurnedOff) {
    ASSERT_EQ(shown("proposalCard").size(), 1);
    auto* turnOn = first("turnOnButton");
    ASSERT_NE(turnOn, nullptr);
    // Turning on stays unavailable until the proposal has been previewed.
    EXPECT_FALSE(turnOn->isEnabled());
    EXPECT_NE(itemWithText(window->contentItem(), QStringLiteral("No automation is on yet.")),
              nullptr);

    // Each action rebuilds the cards: focus goes to what comes next, or to
    // the message that says what happened.
    const auto focused = [&] {
        const QQuickItem* item = window->activeFocusItem();
        return item == nullptr ? QString() : item->objectName();
    };
    clickAndSettle(first("previewButton"));
    EXPECT_NE(
        itemWithText(window->contentItem(), QStringLiteral("Today it would pick 2 items, 6 MB")),
        nullptr);
    ASSERT_TRUE(first("turnOnButton")->isEnabled());
    EXPECT_EQ(focused(), "turnOnButton");
    clickAndSettle(first("turnOnButton"));
    EXPECT_TRUE(shown("proposalCard").isEmpty());
    ASSERT_EQ(shown("enabledAutomationRow").size(), 1);
    EXPECT_THAT(message().toStdString(),
                ::testing::EndsWith(" is on. It fills the pile; nothing moves until you confirm."));
    EXPECT_EQ(focused(), "smartMessage");

    // A run is announced to the pile's views once, however many items it adds.
    QSignalSpy announced(model.pile(), &PileModel::changed);
    clickAndSettle(first("runNowButton"));
    // The run finishes off the click, so the test polls until the run button is enabled again, for
    // at most 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("runNowButton")->isEnabled(); }, 10'000));
    EXPECT_EQ(model.pile()->count(), 2);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(message(), QStringLiteral("Automations added 2 items (6 MB) to the pile. Review "
                                        "them, then move them to the Trash."));
    EXPECT_EQ(focused(), "smartMessage");
    // A second run finds both files already on the pile, so it reports nothing new and emits no
    // further changed signal; the count stays at 1.
    clickAndSettle(first("runNowButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("runNowButton")->isEnabled(); }, 10'000));
    EXPECT_EQ(message(), QStringLiteral("Automations found nothing new."));
    EXPECT_EQ(announced.count(), 1);

    clickAndSettle(first("turnOffButton"));
    EXPECT_TRUE(shown("enabledAutomationRow").isEmpty());
    EXPECT_NE(itemWithText(window->contentItem(), QStringLiteral("No automation is on yet.")),
              nullptr);
    EXPECT_EQ(focused(), "noAutomationOn");
}

TEST_F(SmartTabTest, ChoosingAppsAndBackBuildsTheAutomationsAfresh) {
    ASSERT_EQ(shown("automationsView").size(), 1);
    auto* automations = first("automationsView");
    clickAndSettle(itemWithText(first("smartPanePicker"), QStringLiteral("Apps")));
    EXPECT_TRUE(shown("automationsView").isEmpty());
    clickAndSettle(itemWithText(first("smartPanePicker"), QStringLiteral("Automations")));
    ASSERT_EQ(shown("automationsView").size(), 1);
    // A different item proves the pane was rebuilt, not merely hidden and shown; the proposal card
    // returns because nothing was turned on.
    EXPECT_NE(first("automationsView"), automations);
    EXPECT_EQ(shown("proposalCard").size(), 1);
}

}  // namespace
}  // namespace tandor::smart_view_tests
