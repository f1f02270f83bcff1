#include <gtest/gtest.h>

#include <QAccessible>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Duplicates/DuplicatesModel.hpp"
#include "Duplicates/IdenticalFilesListModel.hpp"
#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "Sorting/SortingModel.hpp"
#include "Support/DiskChanges.hpp"
#include "Swipe/SwipeReview.hpp"
#include "SwipeDeck.hpp"
#include "TandorReview/SortingFate.hpp"
#include "TestSupport/FileContents.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

// What the window shows and says while the pile goes to the Trash.
const QString commitWait =
    QStringLiteral("Moving the pile to the Trash. Try again once it is done.");

// The main window, a screen reader on, over a home with something for every
// control that acts on the pile's items, History or the sorting folders: a
// cleanup of two items in History, a sorting folder with a file due for the
// pile and the destination of Move, a report in three copies, downloads for a
// deck, and an entry on the pile. The commit is held open by the change
// record's state alone, so that each press meets it as long as the test needs.
class WhileCommittingTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QSettings().setValue("didFinishOnboarding", true);
        QSettings().setValue(SwipeReview::tutorialSeenKey, true);
        for (const char* name : {"Old/a.txt", "Old/b.txt"}) {
            testing::writeFile(home / name, name);
            model.pile()->add({home / name, 5, std::nullopt});
        }
        ASSERT_NO_FATAL_FAILURE(testing::commitPile(model));
        const std::string report(1'500'000, 'r');
        for (const char* name :
             {"Documents/report.pdf", "Downloads/report.pdf", "Downloads/report copy.pdf"}) {
            testing::writeFile(home / name, report);
        }
        for (const char* name : {"Downloads/a.zip", "Downloads/b.zip"}) {
            testing::writeFile(home / name, std::string(2'000'000, 'z'));
        }
        SortingModel& sorting = *model.sorting();
        const auto folder = sorting.createTemporary("Inbox", SortingFate::pileAfter(30));
        ASSERT_TRUE(folder);
        sorting.setDestinationID(folder->id);
        testing::writeFile(home / "Letters/letter.txt", "Dear reader");
        bool moved = false;
        sorting.move(home / "Letters/letter.txt", 11, [&](const auto&) { moved = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return moved; }, 10'000));

        duplicatesModel = std::make_unique<DuplicatesModel>(model);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->resize(1200, 860);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        testing::writeFile(home / "Documents/notes.txt", "notes");
        ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
        testing::setAccessibilityActive(true);
    }

    void TearDown() override {
        testing::setAccessibilityActive(false);
        model.changes()->setCommitting(false);
        MainWindowFixture::TearDown();
    }

    // The item that shows the window's popups, beside its content.
    QQuickItem* overlay() const {
        for (QQuickItem* item : window->contentItem()->childItems()) {
            if (item->inherits("QQuickOverlay")) {
                return item;
            }
        }
        return nullptr;
    }

    // The popups open over the window.
    QList<QObject*> openPopups() const {
        QList<QObject*> open;
        QQuickItem* over = overlay();
        for (QQuickItem* shown : over != nullptr ? over->childItems() : QList<QQuickItem*>()) {
            QObject* popup = shown->parent();
            if (popup != nullptr && popup->property("opened").toBool()) {
                open.append(popup);
            }
        }
        return open;
    }

    void closePopups() {
        for (QObject* popup : openPopups()) {
            QMetaObject::invokeMethod(popup, "close");
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return openPopups().isEmpty(); }, 10'000));
    }

    // What a press may change: the pile, a put-back, the sorting folders, the
    // deck's decisions and the popups open.
    QString state() const {
        QStringList parts;
        for (const auto& entry : model.pile()->entries().entries()) {
            parts.append(QString::fromStdString(entry.path));
        }
        parts.append(model.changes()->isPuttingBack() ? QStringLiteral("putting back") : "");
        parts.append(QString::number(model.sorting()->folders().size()));
        const auto& session = model.swipe()->session();
        parts.append(session ? QString::number(session->moves().size()) : QString());
        parts.append(QString::number(openPopups().size()));
        return parts.join('|');
    }

    // Until what a press set off has ended and is drawn.
    void settleAll() {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !model.changes()->isPuttingBack() && !model.sorting()->isMoving() &&
                       (review() == nullptr || !review()->isPending());
            },
            10'000));
        EXPECT_TRUE(testing::backgroundWorkDone(window));
    }

    SwipeReview* review() const {
        QQuickItem* view = first("swipeView");
        return view == nullptr ? nullptr : view->findChild<SwipeReview*>("swipeReview");
    }

    bool reasonShown() const {
        QQuickItem* line = testing::itemWithText(window->contentItem(), commitWait);
        return line != nullptr && line->isVisible();
    }

    // Presses once with a commit running: the press is carried out, or told
    // why it waits. A press that is neither is pressed again once the commit
    // has ended: acting then, it was dropped without a word.
    void pressDuringACommit(const QString& what, const std::function<void()>& press) {
        SCOPED_TRACE(what.toStdString());
        model.changes()->setCommitting(true);
        settle();
        told.take();
        const QString before = state();
        press();
        settle();
        const bool acted = state() != before;
        const bool saidWhy = told.take().contains(commitWait);
        closePopups();
        model.changes()->setCommitting(false);
        settleAll();
        if (acted || saidWhy) {
            return;
        }
        const QString idle = state();
        press();
        settle();
        EXPECT_EQ(state().toStdString(), idle.toStdString())
            << what.toStdString() << " did nothing during the commit and said nothing";
        closePopups();
        settleAll();
    }

    // The buttons shown within item, in the order they are drawn.
    static void collectButtons(QQuickItem* item, QList<QPointer<QQuickItem>>& buttons) {
        for (QQuickItem* child : item->childItems()) {
            if (!child->isVisible()) {
                continue;
            }
            if (child->inherits("QQuickAbstractButton")) {
                buttons.append(child);
            }
            collectButtons(child, buttons);
        }
    }

    // Every button shown in the items of this name, each pressed as above, or
    // disabled while the window shows why. A button that shows a place in the
    // file manager, or opens or closes a group, is left alone.
    void pressEachButtonIn(const char* container) {
        QList<QPointer<QQuickItem>> buttons;
        for (QQuickItem* item : shown(container)) {
            collectButtons(item, buttons);
        }
        ASSERT_FALSE(buttons.isEmpty()) << container;
        for (const auto& button : buttons) {
            const QString name = button.isNull() ? QString() : button->objectName();
            if (button.isNull() || !button->isVisible() || name.contains("reveal") ||
                name.contains("disclosure")) {
                continue;
            }
            const QString what = QString::fromUtf8(container) + " " + name + " \"" +
                                 button->property("text").toString() + "\"";
            model.changes()->setCommitting(true);
            settle();
            const bool waits = !button->isEnabled();
            const bool shownWhy = reasonShown();
            model.changes()->setCommitting(false);
            settle();
            if (waits) {
                EXPECT_TRUE(shownWhy) << what.toStdString() << " waits without saying why";
                continue;
            }
            pressDuringACommit(what, [&] {
                if (!button.isNull()) {
                    QMetaObject::invokeMethod(button, "clicked");
                }
            });
        }
    }

    testing::ToldWords told;
};

TEST_F(WhileCommittingTest, EveryControlOnThePileHistoryOrSortingActsOrSaysWhyItWaits) {
    showTab("Swipe");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("sortingFolderRow").isEmpty(); }, 10'000));
    settleAll();
    pressEachButtonIn("pilePanel");
    // A pile row's own keys take it off the pile.
    for (const auto& [key, name] : {std::pair{Qt::Key_Space, QStringLiteral("Space on a row")},
                                    std::pair{Qt::Key_Delete, QStringLiteral("Delete on a row")}}) {
        pressDuringACommit(name, [&] {
            first("pileRow")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window, key);
        });
    }
    pressEachButtonIn("sortingFolderRow");

    // The arrow keys decide the card, and the buttons under it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("deckTile").isEmpty(); }, 10'000));
    review()->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("topCard") != nullptr; }, 10'000));
    testing::waitForTheDeck(window->contentItem());
    closePopups();
    const std::vector<std::pair<Qt::Key, QString>> keys = {
        {Qt::Key_Left, QStringLiteral("←")},
        {Qt::Key_Left, QStringLiteral("← again")},
        {Qt::Key_Up, QStringLiteral("↑")},
    };
    for (const auto& [key, name] : keys) {
        pressDuringACommit(name, [&] {
            first("topCard")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window, key);
        });
    }
    pressDuringACommit(QStringLiteral("Ctrl+Z"),
                       [&] { QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier); });
    pressEachButtonIn("actionRow");

    showTab("Duplicates");
    duplicatesModel->run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return duplicatesModel->phaseName() == "ready"; }, 60'000));
    duplicatesModel->identical()->setExpanded(0, true);
    ASSERT_TRUE(testing::openedWhole(window->contentItem(), QStringLiteral("duplicateFile")));
    pressEachButtonIn("duplicateGroupRow");

    showTab("History");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("putBack").isEmpty(); }, 10'000));
    pressEachButtonIn("historyList");
}

}  // namespace
}  // namespace tandor
