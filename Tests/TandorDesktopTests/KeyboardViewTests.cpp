#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MainWindow.hpp"
#include "Shell/ScanModel.hpp"

namespace tandor {
namespace {

// The main window driven by keys alone, on a fixture home, made active so
// that its shortcuts and focus answer as they do for a user.
class KeyboardTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::create_directories(home / "Documents");
        std::ofstream(home / "Documents/notes.txt") << "notes";
    }

    // Call it under ASSERT_NO_FATAL_FAILURE.
    void load(bool pastOnboarding) {
        QSettings().setValue("didFinishOnboarding", pastOnboarding);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QString tab() const {
        return window->findChild<QObject*>(QStringLiteral("contentViewModel"))
            ->property("tab")
            .toString();
    }

    std::string focused() const {
        auto* item = window->activeFocusItem();
        return item == nullptr ? std::string() : item->objectName().toStdString();
    }
};

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysGoRoundTheTabs) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    struct Case {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    };
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const std::vector<Case> cases = {
        {"Suggestions", Qt::Key_Tab, ctrl, "Categories"},
        {"History", Qt::Key_Tab, ctrl, "Suggestions"},
        {"Browse", Qt::Key_Backtab, ctrlShift, "Categories"},
        {"Suggestions", Qt::Key_Backtab, ctrlShift, "History"},
        {"Swipe", Qt::Key_Tab, ctrlShift, "Browse"},
        {"Swipe", Qt::Key_PageDown, ctrl, "Duplicates"},
        {"History", Qt::Key_PageDown, ctrl, "Suggestions"},
        {"Smart", Qt::Key_PageUp, ctrl, "Duplicates"},
        {"Suggestions", Qt::Key_PageUp, ctrl, "History"},
    };
    for (const auto& c : cases) {
        showTab(c.from, 0);
        QTest::keyClick(window, c.key, c.modifiers);
        EXPECT_EQ(tab().toStdString(), c.to) << c.from << " " << c.key << " " << c.modifiers;
    }
}

TEST_F(KeyboardTest, TheArrowKeysMoveAlongTheFocusedTabStrip) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    first("tab:Suggestions")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(tab(), QStringLiteral("Categories"));
    EXPECT_EQ(focused(), "tab:Categories");
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(tab(), QStringLiteral("History"));
    EXPECT_EQ(focused(), "tab:History");
}

TEST_F(KeyboardTest, TheFolderListIsOneTabStopWhoseRowsTheArrowsFocusAndReturnOpens) {
    std::ofstream(home / "Documents/letter.txt") << "letter";
    std::filesystem::create_directories(home / "Music");
    std::ofstream(home / "Music/song.txt") << "song";
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    showTab("Browse");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("folderRow") != nullptr; }, 5000));
    QQuickItem* list = first("folderRow")->parentItem()->parentItem();
    const auto focusedName = [&] {
        return window->activeFocusItem()->property("name").toString().toStdString();
    };

    list->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), "folderRow");
    const std::string top = focusedName();
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(focused(), "folderRow");
    EXPECT_NE(focusedName(), top);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(focusedName(), top);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first("folderRow")->property("name") != QString::fromStdString(top); }, 2000));
}

TEST_F(KeyboardTest, ReturnOnTheFocusedWelcomeButtonScansTheHome) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    first("scanHomeButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
}

TEST_F(KeyboardTest, EscapeClosesTheSettingsWindow) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    auto* settingsWindow = window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    settingsWindow->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    QTest::keyClick(settingsWindow, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settingsWindow->isVisible(); }, 2000));
}

TEST_F(KeyboardTest, F10OpensTheFirstMenuOfTheMenuBar) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    auto* settingsItem = window->findChild<QQuickItem*>(QStringLiteral("settingsMenuItem"));
    ASSERT_NE(settingsItem, nullptr);
    QTest::keyClick(window, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settingsItem->isVisible(); }, 2000));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settingsItem->isVisible(); }, 2000));
}

TEST_F(KeyboardTest, TabGoesRoundTheFirstLaunchToursButtonsAndNeverLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(load(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("onboardingTour") != nullptr; }, 2000));
    struct Step {
        Qt::Key key;
        const char* focus;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Tab, "tourSkipButton"},     {Qt::Key_Tab, "tourMainButton"},
        {Qt::Key_Tab, "tourSkipButton"},     {Qt::Key_Backtab, "tourMainButton"},
        {Qt::Key_Backtab, "tourSkipButton"}, {Qt::Key_Tab, "tourMainButton"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(window, step.key);
        EXPECT_EQ(focused(), step.focus) << step.key;
    }
    // Next pressed from the keyboard; the first page's Skip gives way to Back,
    // which Tab reaches in turn.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(first("onboardingTour")->property("page").toInt(), 1);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "tourBackButton");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(first("onboardingTour")->property("page").toInt(), 0);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "tourMainButton");
}

}  // namespace
}  // namespace tandor
