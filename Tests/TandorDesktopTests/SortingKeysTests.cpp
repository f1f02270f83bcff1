#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "Swipe/SwipeModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "SwipeDeck.hpp"
#include "TestSupport/FileContents.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

using testing::isThere;

// A deck of three downloads in the main window at its least size, its
// folder chooser the application's own dialog, worked by keys alone with a
// screen reader on, and read as the screen reader reads it.
class SortingKeysTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (const char* name : {"a.zip", "b.zip", "c.zip"}) {
            testing::writeFile(home / (std::string("Downloads/") + name),
                               std::string(2'000'000, 'x'));
        }
        for (const char* folder : {"Documents/Taxes", "Documents/Work", "Music"}) {
            std::filesystem::create_directories(home / folder);
        }
        QSettings().setValue(SwipeReview::tutorialSeenKey, true);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->resize(900, 560);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        testing::setAccessibilityActive(true);
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        showTab("Swipe");
        ASSERT_TRUE(QTest::qWaitFor([&] { return first("deckTile") != nullptr; }, 10'000));
        review = only("swipeView")->findChild<SwipeReview*>(QStringLiteral("swipeReview"));
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !model.swipe()->decks().empty() && model.swipe()->decks()[0].count == 3; },
            10'000));
    }

    void TearDown() override {
        testing::setAccessibilityActive(false);
        MainWindowFixture::TearDown();
    }

    QQuickItem* only(const char* name) const {
        const auto items = shown(name);
        return items.size() == 1 ? items.front() : nullptr;
    }

    // Opens the downloads deck by keys and waits until its first card and
    // what opens over it (the tour, the keys tip) show.
    void openDeck() {
        first("deckTile")->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        testing::waitForTheDeck(window->contentItem());
    }

    // Up on a card with no destination: the picker, opened.
    void openPicker() {
        key(Qt::Key_Up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("ownFolder") != nullptr; }, 10'000));
        ASSERT_TRUE(testing::popupOpened(only("ownFolder")));
    }

    // The picker's "New" reached by Tab and pressed by Return: the new
    // sorting folder sheet opens on its name.
    void openNewFolderSheet() {
        ASSERT_NO_FATAL_FAILURE(openPicker());
        for (int step = 0; step < 5 && focused() != "newSortingFolder"; ++step) {
            key(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), "newSortingFolder");
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") != nullptr; }, 10'000));
        ASSERT_TRUE(testing::popupOpened(only("newFolderName")));
    }

    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, pressed, modifiers);
    }

    std::string focused() const {
        QQuickItem* item = window->activeFocusItem();
        return item == nullptr ? std::string() : item->objectName().toStdString();
    }

    static QAccessibleInterface* exposed(QQuickItem* item) {
        return item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
    }

    // What a screen reader reads of the focused object.
    std::string spoken(QAccessible::Text text = QAccessible::Name) const {
        QAccessibleInterface* node = exposed(window->activeFocusItem());
        return node == nullptr ? std::string() : node->text(text).toStdString();
    }

    // The name of the dialog around an object, as a screen reader finds it
    // going up from the object.
    static std::string dialogAround(QQuickItem* item) {
        for (QAccessibleInterface* node = exposed(item); node != nullptr; node = node->parent()) {
            if (node->role() == QAccessible::Dialog) {
                return node->text(QAccessible::Name).toStdString();
            }
        }
        return {};
    }

    std::string dialogAroundFocus() const { return dialogAround(window->activeFocusItem()); }

    // Whether the focus ring shows round the focused object, inside the
    // window.
    bool focusRinged() const {
        QQuickItem* ring = window->findChild<QQuickItem*>(QStringLiteral("focusRing"));
        QQuickItem* item = window->activeFocusItem();
        if (ring == nullptr || item == nullptr || !ring->isVisible()) {
            return false;
        }
        const QRectF drawn = ring->mapRectToScene(ring->childrenRect());
        const QRectF around = item->mapRectToScene(item->boundingRect());
        return QRectF(0, 0, window->width(), window->height()).contains(drawn) &&
               drawn.contains(around.center());
    }

    // Presses key until the focused object reads `name`; false when ten
    // presses do not get there.
    bool pressUntilSpoken(Qt::Key pressed, const std::string& name) {
        for (int step = 0; step < 10 && spoken() != name; ++step) {
            key(pressed);
        }
        return spoken() == name;
    }

    std::size_t position() const { return model.swipe()->session()->position(); }

    // Whether a message takes the focus inside `line`, and the line bears it
    // as its name: a screen reader that reads the texts of the screen the
    // focus comes back to takes it for the line's label, not for a text of
    // its own to read as well.
    ::testing::AssertionResult readOnceIn(const char* line) const {
        const bool inside = QTest::qWaitFor(
            [&] {
                QQuickItem* item = window->activeFocusItem();
                return item != nullptr && item->parentItem() != nullptr &&
                       item->parentItem()->objectName() == QString::fromUtf8(line);
            },
            10'000);
        if (!inside) {
            return ::testing::AssertionFailure() << "the focus is on " << focused();
        }
        QAccessibleInterface* around = exposed(window->activeFocusItem())->parent();
        const std::string name =
            around == nullptr ? std::string() : around->text(QAccessible::Name).toStdString();
        if (spoken().empty() || name != spoken()) {
            return ::testing::AssertionFailure() << "the line is named \"" << name << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    SwipeReview* review = nullptr;
};

// The picker is read as it opens, by its title and its focused button; Return
// and Space press the focused button, Cancel too, and no other.
TEST_F(SortingKeysTest, ThePickerIsReadAsItOpensAndReturnOrSpacePressesTheFocusedButton) {
    ASSERT_NO_FATAL_FAILURE(openDeck());
    const struct Case {
        const char* button;
        Qt::Key pressed;
        bool newFolderSheet;
    } cases[] = {
        {"pickerCancel", Qt::Key_Return, false},
        {"pickerCancel", Qt::Key_Space, false},
        {"newSortingFolder", Qt::Key_Return, true},
        {"newSortingFolder", Qt::Key_Space, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.button) + (each.pressed == Qt::Key_Space ? " Space" : ""));
        ASSERT_NO_FATAL_FAILURE(openPicker());
        EXPECT_EQ(focused(), "ownFolder");
        EXPECT_EQ(spoken(), "One of My Folders…");
        EXPECT_EQ(dialogAroundFocus(), "Where should this file go?");
        EXPECT_TRUE(focusRinged());
        for (int step = 0; step < 5 && focused() != each.button; ++step) {
            key(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), each.button);
        key(each.pressed);
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_EQ(only("newFolderName") != nullptr, each.newFolderSheet);
        if (each.newFolderSheet) {
            ASSERT_TRUE(testing::popupOpened(only("newFolderName")));
            key(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") == nullptr; }, 10'000));
            key(Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("ownFolder") == nullptr; }, 10'000));
        EXPECT_EQ(position(), 0u);
    }
}

// The new sorting folder's fates are one Tab stop, and so are the days
// after which its files are offered: the arrows choose within each.
TEST_F(SortingKeysTest, TheNewFoldersFatesAndDaysAreOneStopEachWalkedByTheArrows) {
    ASSERT_NO_FATAL_FAILURE(openDeck());
    ASSERT_NO_FATAL_FAILURE(openNewFolderSheet());
    QObject* sheet = testing::popupOf(only("newFolderName"));
    ASSERT_EQ(focused(), "newFolderName");
    const struct Step {
        Qt::Key pressed;
        const char* read;
        const char* choice;
        int days;
    } steps[] = {
        {Qt::Key_Tab, "Offer the files for the pile", "pile", 30},
        {Qt::Key_Tab, "30 days", "pile", 30},
        {Qt::Key_Left, "7 days", "pile", 7},
        {Qt::Key_Left, "7 days", "pile", 7},
        {Qt::Key_Right, "30 days", "pile", 30},
        {Qt::Key_Backtab, "Offer the files for the pile", "pile", 30},
        {Qt::Key_Up, "Move the files to another folder", "moveTo", 30},
        {Qt::Key_Left, "Keep it as a normal folder", "keep", 30},
        {Qt::Key_Up, "Keep it as a normal folder", "keep", 30},
        {Qt::Key_Down, "Move the files to another folder", "moveTo", 30},
        {Qt::Key_Tab, "Choose…", "moveTo", 30},
        {Qt::Key_Backtab, "Move the files to another folder", "moveTo", 30},
        {Qt::Key_Backtab, "Name, for example To check", "moveTo", 30},
    };
    for (const Step& step : steps) {
        key(step.pressed);
        EXPECT_EQ(spoken(), step.read) << step.pressed << " to " << step.read;
        EXPECT_EQ(sheet->property("choice").toString().toStdString(), step.choice);
        EXPECT_EQ(sheet->property("days").toInt(), step.days);
    }
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") == nullptr; }, 10'000));
}

// The folder a new sorting folder's files move on to is read with Choose…,
// which the focus comes back to once it is chosen: a label alone would be
// out of Tab's reach.
TEST_F(SortingKeysTest, TheFolderChosenForANewSortingFolderIsReadWithChoose) {
    ASSERT_NO_FATAL_FAILURE(openDeck());
    ASSERT_NO_FATAL_FAILURE(openNewFolderSheet());
    key(Qt::Key_Tab);
    key(Qt::Key_Up);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "chooseTarget");
    EXPECT_EQ(spoken(QAccessible::Description), "No folder chosen");

    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("folderPickerList") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("folderPickerList")));
    key(Qt::Key_Down);
    ASSERT_TRUE(pressUntilSpoken(Qt::Key_Down, "Music, folder, 3 of 3"));
    for (int step = 0; step < 5 && focused() != "folderPickerAccept"; ++step) {
        key(Qt::Key_Tab);
    }
    ASSERT_EQ(focused(), "folderPickerAccept");
    testing::ToldWords told;
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("folderPickerList") == nullptr; }, 10'000));
    ASSERT_TRUE(testing::drawsAFrame(window));
    EXPECT_EQ(focused(), "chooseTarget");
    EXPECT_EQ(told.take().value(0), "Choose…");
    EXPECT_EQ(spoken(QAccessible::Description), "~/Music");
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") == nullptr; }, 10'000));
}

// A move into one of the user's folders by keys alone: every row is a named
// stop, the folder shown is read as the dialog opens and after each Return
// and Backspace, Tab goes round the dialog and back into the list, and the
// accepting button says the folder it takes before Return takes it.
TEST_F(SortingKeysTest, AFileMovesIntoOneOfMyFoldersByKeysAloneWithEveryFolderRead) {
    ASSERT_NO_FATAL_FAILURE(openDeck());
    const std::string path = model.swipe()->session()->cards()[0].path;
    ASSERT_NO_FATAL_FAILURE(openPicker());
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("folderPickerList") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("folderPickerList")));
    EXPECT_EQ(dialogAroundFocus(), "Choose a Folder");
    EXPECT_EQ(spoken(), "~");

    key(Qt::Key_Down);
    EXPECT_EQ(focused(), "folderPickerRow");
    EXPECT_TRUE(focusRinged());
    ASSERT_TRUE(pressUntilSpoken(Qt::Key_Down, "Documents, folder, 1 of 3"));
    key(Qt::Key_Return);
    EXPECT_EQ(spoken(), "~/Documents");
    key(Qt::Key_Backspace);
    EXPECT_EQ(spoken(), "~");
    key(Qt::Key_Down);
    ASSERT_TRUE(pressUntilSpoken(Qt::Key_Down, "Documents, folder, 1 of 3"));
    key(Qt::Key_Return);
    EXPECT_EQ(spoken(), "~/Documents");
    key(Qt::Key_Down);
    ASSERT_TRUE(pressUntilSpoken(Qt::Key_Down, "Work, folder, 2 of 2"));
    EXPECT_EQ(position(), 0u);

    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "folderPickerCancel");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "folderPickerAccept");
    EXPECT_EQ(spoken(QAccessible::Description), "~/Documents/Work");
    EXPECT_TRUE(focusRinged());
    ASSERT_TRUE(pressUntilSpoken(Qt::Key_Tab, "Work, folder, 2 of 2"));
    key(Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(spoken(), "Work, folder, 2 of 2");

    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "folderPickerAccept");
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 1u; }, 10'000));
    EXPECT_TRUE(readOnceIn("decisionLine"));
    EXPECT_THAT(spoken(), ::testing::StartsWith("Moved to ~/Documents/Work."));
    EXPECT_FALSE(isThere(path));
    EXPECT_TRUE(isThere(home / "Documents/Work" / std::filesystem::path(path).filename()));
    EXPECT_EQ(only("folderPickerList"), nullptr);
    EXPECT_EQ(only("ownFolder"), nullptr);
}

// What the deck says of a move refused and of an Undo that cannot take a
// decision back is read once, where the focus lands, as the decision is.
TEST_F(SortingKeysTest, TheDecksMessagesAreReadOnceWhereTheFocusLands) {
    ASSERT_NO_FATAL_FAILURE(openDeck());
    // A folder that already holds the file, chosen from the picker's dialog.
    ASSERT_NO_FATAL_FAILURE(openPicker());
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("folderPickerList") != nullptr; }, 10'000));
    key(Qt::Key_Down);
    ASSERT_TRUE(pressUntilSpoken(Qt::Key_Down, "Downloads, folder, 2 of 3"));
    key(Qt::Key_Return);
    ASSERT_EQ(spoken(), "~/Downloads");
    for (int step = 0; step < 5 && focused() != "folderPickerAccept"; ++step) {
        key(Qt::Key_Tab);
    }
    ASSERT_EQ(focused(), "folderPickerAccept");
    key(Qt::Key_Return);
    EXPECT_TRUE(readOnceIn("sortingMessage"));
    EXPECT_THAT(spoken(), ::testing::EndsWith("is already in that folder."));
    EXPECT_EQ(position(), 0u);

    // A card tossed, then put in the Trash: Undo says it cannot take it back,
    // on the deck and on the summary of the batch.
    for (const std::size_t decided : {1u, 3u}) {
        SCOPED_TRACE(decided);
        while (position() < decided) {
            const std::size_t next = position() + 1;
            key(Qt::Key_Left);
            ASSERT_TRUE(QTest::qWaitFor([&] { return position() == next && !review->isPending(); },
                                        10'000));
        }
        testing::commitPile(model);
        ASSERT_TRUE(testing::drawsAFrame(window));
        key(Qt::Key_Backspace);
        EXPECT_TRUE(readOnceIn("undoNotice"));
        EXPECT_THAT(spoken(), ::testing::HasSubstr("is in the Trash now"));
    }
}

// A change of folder, into one, out of it or by a screen reader's press on a
// row, leaves the row that had the focus in the dialog until the next change:
// a screen reader whose last focus is gone reads the whole way down to the new
// one, the window and the dialog too, where it should read the folder alone.
TEST_F(SortingKeysTest, TheRowThatHadTheFocusOutlivesTheChangeOfFolder) {
    ASSERT_NO_FATAL_FAILURE(openDeck());
    ASSERT_NO_FATAL_FAILURE(openPicker());
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("folderPickerList") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("folderPickerList")));
    const auto press = [&] {
        exposed(window->activeFocusItem())
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    };
    const struct Case {
        const char* row;
        std::function<void()> change;
        const char* shown;
    } cases[] = {
        {"Documents, folder, 1 of 3", [&] { key(Qt::Key_Return); }, "~/Documents"},
        {"Taxes, folder, 1 of 2", [&] { key(Qt::Key_Backspace); }, "~"},
        {"Music, folder, 3 of 3", press, "~/Music"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.row);
        key(Qt::Key_Down);
        ASSERT_TRUE(pressUntilSpoken(Qt::Key_Down, each.row));
        const QPointer<QQuickItem> left = window->activeFocusItem();
        each.change();
        EXPECT_EQ(spoken(), each.shown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(dialogAround(left), "Choose a Folder");
    }
}

// Escape puts the deck's tour away for good and leaves the deck open to its
// keys.
TEST_F(SortingKeysTest, EscapeClosesTheDecksTourAndKeepsTheDeck) {
    review->setTutorialSeen(false);
    ASSERT_NO_FATAL_FAILURE(openDeck());
    ASSERT_NE(only("tutorialNext"), nullptr);
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("tutorialNext") == nullptr; }, 10'000));
    EXPECT_EQ(review->screen(), "stack");
    EXPECT_TRUE(review->tutorialSeen());
    key(Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return position() == 1u; }, 10'000));
}

}  // namespace
}  // namespace tandor
