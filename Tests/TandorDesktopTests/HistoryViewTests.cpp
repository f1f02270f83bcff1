#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "ApplicationEngine.hpp"
#include "History/HistoryModel.hpp"
#include "KeptAsideDisk.hpp"
#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "PutBackWait.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Sorting/SortingModel.hpp"
#include "TandorCore/JSONStoreFile.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

using testing::allWarnings;

using testing::click;
using testing::itemWithText;
using testing::visibleItems;

using testing::contentsOf;
using testing::writeFile;

// Until the window draws a frame: what the clicks changed is laid out.
void settle(QQuickWindow* window) {
    EXPECT_TRUE(testing::drawsAFrame(window));
}

// The moves section on its own, in a window, over a sorting model of the
// fixture home.
class SortingMovesSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Texts::setLanguage(QStringLiteral("en"));
        testing::QmlWarnings::messages().clear();
        ApplicationEngine::prepare(engine, scanModel);
        ASSERT_TRUE(sorting.createTemporary("Inbox", SortingFate::keep()));
    }

    void TearDown() override {
        section.reset();
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << allWarnings().toStdString();
    }

    void show() {
        QQmlComponent component(
            &engine, QUrl(QStringLiteral("qrc:/Tandor/Sorting/SortingMovesSection.qml")));
        section.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("sorting"), QVariant::fromValue(&sorting)}})));
        ASSERT_NE(section, nullptr) << component.errorString().toStdString();
        window.resize(600, 400);
        section->setParentItem(window.contentItem());
        section->setWidth(600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle(&window);
    }

    void moveNow(const std::string& path) {
        bool done = false;
        sorting.move(path, 1, [&](std::optional<MoveRecord>) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    const testing::QmlWarnings warnings;
    ScanModel scanModel;
    SortingModel sorting{{SortingStore::defaultURL(), home.path(),
                          [] { return std::chrono::system_clock::now(); }, nullptr}};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> section;
};

TEST_F(SortingMovesSectionTest, WithoutAnyMoveNothingShows) {
    show();
    EXPECT_FALSE(section->isVisible());
}

TEST_F(SortingMovesSectionTest, OpensOnClickAndPutsAMoveBack) {
    writeFile(home / "a.txt", "a");
    moveNow(home / "a.txt");
    show();
    ASSERT_TRUE(section->isVisible());
    EXPECT_EQ(itemWithText(section.get(), QStringLiteral("Put Back")), nullptr);

    click(itemWithText(section.get(), QStringLiteral("1 file sorted into folders")));
    settle(&window);
    ASSERT_EQ(visibleItems(section.get(), QStringLiteral("putBackMove")).size(), 1);
    EXPECT_NE(itemWithText(section.get(), QStringLiteral("→ ~/Tandor/Inbox")), nullptr);

    click(visibleItems(section.get(), QStringLiteral("putBackMove")).front());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sorting.isMoving(); }, 10'000));
    settle(&window);
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");
    ASSERT_NE(window.activeFocusItem(), nullptr) << "the button's focus is not lost with it";
    EXPECT_EQ(window.activeFocusItem()->property("text").toString(), "Put back a.txt (1 byte).");
    EXPECT_TRUE(visibleItems(section.get(), QStringLiteral("putBackMove")).isEmpty());
    EXPECT_NE(itemWithText(section.get(), QStringLiteral("Put back")), nullptr);
    EXPECT_NE(itemWithText(section.get(), QStringLiteral("0 files sorted into folders")), nullptr);
}

// Moves every record of the history two minutes into the past, as if its
// cleanup had been made earlier.
void ageHistory() {
    const JSONStoreFile file(CleanupHistory::defaultURL());
    file.update([](const std::optional<nlohmann::json>& current) {
        nlohmann::json records = *current;
        for (auto& record : records) {
            const auto date = parseISO8601(record["date"].get<std::string>());
            record["date"] = iso8601String(*date - std::chrono::minutes(2));
        }
        return records;
    });
}

// The main window on a fixture home with the History tab shown, driven by
// real clicks.
class HistoryTabTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadWindow());
    }

    void showHistory() {
        showTab("History");
        const auto views = shown("historyView");
        ASSERT_EQ(views.size(), 1);
        history = views.front()->findChild<HistoryModel*>(QStringLiteral("historyModel"));
        ASSERT_NE(history, nullptr);
    }

    // Moves these files of the home to the Trash in one commit.
    void commit(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            writeFile(home / name, name);
            ASSERT_TRUE(model.pile()->add({home / name, 5, std::nullopt}));
        }
        testing::commitPile(model);
        settle();
    }

    // The row of this item's name.
    QQuickItem* row(const std::string& name) const {
        for (auto* candidate : shown("historyRow")) {
            if (itemWithText(candidate, QString::fromStdString(name)) != nullptr) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Waits for the put-back on the pool, then for the window to show it.
    void waitForPutBack() {
        testing::waitForPutBack(*history);
        settle();
    }

    // Moves these files, written with these contents, into a new sorting
    // folder. Call it under ASSERT_NO_FATAL_FAILURE.
    void sortIntoInbox(std::initializer_list<const char*> names, const std::string& contents) {
        SortingModel& sorting = *model.sorting();
        ASSERT_TRUE(sorting.createTemporary("Inbox", SortingFate::keep()));
        for (const char* name : names) {
            writeFile(home / name, contents);
            bool done = false;
            sorting.move(home / name, std::int64_t(contents.size()),
                         [&](std::optional<MoveRecord>) { done = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
        }
    }

    // Moves a file into a sorting folder, and writes cleanups enough to fill
    // the list, an hour apart. Call it under ASSERT_NO_FATAL_FAILURE.
    void sortOneAndFillTheList() {
        ASSERT_NO_FATAL_FAILURE(sortIntoInbox({"a.txt"}, "a"));
        nlohmann::json records = nlohmann::json::array();
        for (int hour = 0; hour < 12; ++hour) {
            const std::string name = "f" + std::to_string(hour) + ".txt";
            records.push_back({{"id", UUID::random().string()},
                               {"originalPath", home / name},
                               {"trashedPath", home / (".local/share/Trash/files/" + name)},
                               {"bytes", 1000},
                               {"date", iso8601String(std::chrono::system_clock::now() -
                                                      std::chrono::hours(hour + 1))},
                               {"restored", false}});
        }
        writeFile(CleanupHistory::defaultURL(), records.dump());
    }

    HistoryModel* history = nullptr;
};

// Two commits of the same count and size leave the same message; the tab
// lists the second all the same.
// Opened at the top of the list, the moves into sorting folders stay in
// sight below the screen's title: a list grows its header upwards, so the
// header and its first row went out of sight unless the list kept its top.
TEST_F(HistoryTabTest, OpeningTheSortedFilesKeepsThemInSight) {
    ASSERT_NO_FATAL_FAILURE(sortOneAndFillTheList());
    ASSERT_NO_FATAL_FAILURE(showHistory());
    QQuickItem* header = first("disclosureHeader");
    QQuickItem* list = first("historyList");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(list, nullptr);
    const auto top = [&](QQuickItem* item) { return item->mapToItem(list, QPointF(0, 0)).y(); };
    ASSERT_GE(top(header), 0.0);

    testing::clickAndSettle(header);
    settle();
    QQuickItem* putBack = first("putBackMove");
    ASSERT_NE(putBack, nullptr);
    EXPECT_GE(top(header), 0.0);
    EXPECT_GE(top(putBack), top(header) + header->height());
}

// The first frame that shows the screen shows the list at its top, the
// header of the moves whole, with cleanups enough to fill the list or none:
// the list took its top a frame after the header had its height, and the
// screen came with the header cut, then settled.
TEST_F(HistoryTabTest, TheScreenComesWithTheListAtItsTop) {
    for (const bool filled : {true, false}) {
        if (filled) {
            ASSERT_NO_FATAL_FAILURE(sortOneAndFillTheList());
        } else {
            std::filesystem::remove(CleanupHistory::defaultURL());
        }
        showTab("Browse");
        // Where the header was in each frame drawn that showed it.
        std::vector<double> tops;
        const auto drawn = QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [&] {
                QQuickItem* list = first("historyList");
                QQuickItem* header = list != nullptr ? testing::firstVisibleItem(
                                                           list, QStringLiteral("disclosureHeader"))
                                                     : nullptr;
                if (header != nullptr && header->height() > 0) {
                    tops.push_back(header->mapToItem(list, QPointF(0, 0)).y());
                }
            },
            Qt::DirectConnection);
        ASSERT_NO_FATAL_FAILURE(showHistory());
        settle();
        QObject::disconnect(drawn);
        ASSERT_FALSE(tops.empty()) << filled;
        EXPECT_THAT(tops, ::testing::Each(::testing::Ge(0.0))) << filled;
        EXPECT_EQ(history->hasSessions(), filled);
    }
}

// The history is read again on the pool after each commit: the test waits
// for the reading to show.
TEST_F(HistoryTabTest, EveryCommitMadeBesideItShows) {
    showHistory();
    EXPECT_EQ(shown("historyEmptyState").size(), 1);
    const auto waitForSessions = [&](std::size_t count) {
        return QTest::qWaitFor([&] { return history->sessions().size() == count; }, 10'000);
    };
    commit({"first.txt"});
    EXPECT_TRUE(waitForSessions(1));
    const QString message = model.pile()->lastCommitMessage();
    ageHistory();

    commit({"second.txt"});
    EXPECT_EQ(model.pile()->lastCommitMessage(), message);
    ASSERT_TRUE(waitForSessions(2));
    settle();
    EXPECT_EQ(shown("sessionHeader").size(), 2);
    EXPECT_EQ(shown("historySummary").front()->property("text").toString(),
              "10 bytes moved to the Trash in 2 cleanups. Restoring never overwrites anything.");
}

// A history with a cleanup in it never shows, even for the moment before it
// is read, the words of one without: a screen reader reading the screen as it
// came said "No cleanups yet." before the cleanup.
TEST_F(HistoryTabTest, AHistoryWithACleanupNeverShowsTheWordsOfOneWithout) {
    commit({"first.txt"});
    testing::setAccessibilityActive(true);
    QStringList shownWords;
    {
        testing::ToldWords words(QAccessible::ObjectShow);
        ASSERT_NO_FATAL_FAILURE(showHistory());
        settle();
        shownWords = words.take();
    }
    testing::setAccessibilityActive(false);
    EXPECT_FALSE(shownWords.contains(QStringLiteral("No cleanups yet.")))
        << shownWords.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(shown("historyEmptyState").empty());
}

TEST_F(HistoryTabTest, PutsBackOneItemThenTheRestOfItsCleanup) {
    commit({"a.txt", "b.txt"});
    ageHistory();
    commit({"c.txt"});
    showHistory();
    ASSERT_EQ(shown("restoreAll").size(), 1);
    EXPECT_EQ(shown("restoreAll").front()->property("text").toString(), "Restore All (2)");

    // The button goes with its row: focus goes to the message, which a
    // screen reader reads out.
    const auto expectFocusOnTheMessage = [&] {
        QQuickItem* message = shown("historyMessage").front();
        ASSERT_TRUE(message->isAncestorOf(window->activeFocusItem()));
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(window->activeFocusItem());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), message->property("text").toString());
    };
    click(row("c.txt")->findChild<QQuickItem*>(QStringLiteral("putBack")));
    waitForPutBack();
    EXPECT_EQ(contentsOf(home / "c.txt"), "c.txt");
    EXPECT_THAT(shown("historyMessage").front()->property("text").toString().toStdString(),
                ::testing::StartsWith("Put back c.txt (5 bytes)."));
    expectFocusOnTheMessage();

    click(shown("restoreAll").front());
    waitForPutBack();
    EXPECT_EQ(contentsOf(home / "a.txt"), "a.txt");
    EXPECT_EQ(contentsOf(home / "b.txt"), "b.txt");
    EXPECT_THAT(shown("historyMessage").front()->property("text").toString().toStdString(),
                ::testing::StartsWith("Put back 2 items (10 bytes)."));
    expectFocusOnTheMessage();
    EXPECT_TRUE(shown("restoreAll").isEmpty());
    EXPECT_TRUE(shown("putBack").isEmpty());
}

// By the keys, the moves into sorting folders say whether they are open as
// they open or close, and a move's Put Back says that it runs, then what came
// back, once each and where the focus stays.
TEST_F(HistoryTabTest, TheMovesOpenAndPutOneBackByKeysInWords) {
    ASSERT_NO_FATAL_FAILURE(sortIntoInbox({"a.txt"}, "ab"));
    SortingModel& sorting = *model.sorting();
    ASSERT_NO_FATAL_FAILURE(showHistory());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    first("historyRefresh")->forceActiveFocus(Qt::TabFocusReason);
    settle();
    testing::ToldWords told(testing::ToldWords::Telling::asSpoken);

    const struct {
        Qt::Key key;
        const char* said;
    } presses[] = {{Qt::Key_Tab, "1 file sorted into folders, collapsed"},
                   {Qt::Key_Return, "1 file sorted into folders, expanded"},
                   {Qt::Key_Space, "1 file sorted into folders, collapsed"},
                   {Qt::Key_Space, "1 file sorted into folders, expanded"}};
    for (const auto& press : presses) {
        QTest::keyClick(window, press.key);
        settle();
        EXPECT_EQ(told.take().join(" / ").toStdString(), press.said) << press.key;
    }

    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(window->activeFocusItem(), first("putBackMove"));
    told.take();
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing::isThere(home / "a.txt"); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sorting.isMoving(); }, 10'000));
    settle();
    EXPECT_EQ(told.take().join(" / ").toStdString(), "Putting back… / Put back a.txt (2 bytes).");
    QQuickItem* line = first("putBackLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isAncestorOf(window->activeFocusItem()));
}

// Both put-backs of the screen, a cleanup's item and a move into a sorting
// folder, say by the keys that they run, then that the item was put back and
// what came with it, once each: on a disk that keeps each put-back's old
// name aside, where that stayed. One that fails says why, and never that the
// item was put back.
TEST_F(HistoryTabTest, APutBackSaysWhatCameBackThenItsNotes) {
    ASSERT_NO_FATAL_FAILURE(sortIntoInbox({"a.txt", "b.txt"}, "ab"));
    SortingModel& sorting = *model.sorting();
    std::filesystem::remove(home / "Tandor/Inbox/b.txt");
    commit({"c.txt"});
    ASSERT_NO_FATAL_FAILURE(showHistory());
    testing::clickAndSettle(first("disclosureHeader"));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    const RenameCallsOverride disk(testing::keepingOldNamesAside());
    // The button of this kind that a screen reader names with the item's name.
    const auto button = [&](const char* kind, const char* item) -> QQuickItem* {
        for (QQuickItem* candidate : shown(kind)) {
            if (QAccessible::queryAccessibleInterface(candidate)->text(QAccessible::Description) ==
                QLatin1String(item)) {
                return candidate;
            }
        }
        return nullptr;
    };

    const struct {
        const char* kind;
        const char* item;
        // What the put-back says once it has ended, from what the screen shows.
        std::function<QString()> said;
        const char* saidFirst;
    } putBacks[] = {
        {"putBack", "c.txt", [&] { return history->message(); },
         "Put back c.txt (5 bytes). Some of it stayed where it was: "},
        {"putBackMove", "a.txt", [&] { return "Put back a.txt (2 bytes). " + sorting.message(); },
         "Put back a.txt (2 bytes). Some of it stayed where it was: "},
        {"putBackMove", "b.txt", [&] { return sorting.message(); }, "Cannot put back: "},
    };
    for (const auto& putBack : putBacks) {
        QQuickItem* pressed = button(putBack.kind, putBack.item);
        ASSERT_NE(pressed, nullptr) << putBack.item;
        pressed->forceActiveFocus(Qt::TabFocusReason);
        settle();
        testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
        QTest::keyClick(window, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !history->isRestoring() && !sorting.isMoving(); },
                                    10'000));
        settle();
        const QString said = putBack.said();
        EXPECT_THAT(said.toStdString(), ::testing::StartsWith(putBack.saidFirst));
        EXPECT_EQ(told.take().join(" / ").toStdString(), ("Putting back… / " + said).toStdString())
            << putBack.item;
    }
    EXPECT_TRUE(testing::isThere(home / "c.txt"));
    EXPECT_TRUE(testing::isThere(home / "a.txt"));
}

// The context menu shows the item in the Trash only while it is there, and
// the original location as the folder that held it.
TEST_F(HistoryTabTest, TheContextMenuRevealsWhatIsThere) {
    commit({"kept.txt", "emptied.txt"});
    std::filesystem::remove(home / ".local/share/Trash/files/emptied.txt");
    showHistory();
    std::vector<std::string> revealed;
    history->setRevealer([&](const std::string& path) { revealed.push_back(path); });

    click(row("kept.txt"), Qt::RightButton);
    click(menuEntry("showInTrash"));
    settle();
    click(row("emptied.txt"), Qt::RightButton);
    QQuickItem* showInTrash = menuEntry("showInTrash");
    ASSERT_NE(showInTrash, nullptr);
    EXPECT_FALSE(showInTrash->isEnabled());
    click(menuEntry("showOriginalLocation"));
    settle();
    EXPECT_THAT(revealed,
                ::testing::ElementsAre(home / ".local/share/Trash/files/kept.txt", home.path()));
}

}  // namespace
}  // namespace tandor
