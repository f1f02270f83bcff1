#include <gtest/gtest.h>

#include <QAccessible>
#include <QList>
#include <QMimeDatabase>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "History/HistoryModel.hpp"
#include "LayoutFaults.hpp"
#include "MainWindow.hpp"
#include "PutBackWait.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Shell/ShellSettings.hpp"
#include "Sorting/DialogFolderChooser.hpp"
#include "Sorting/SortingFolderList.hpp"
#include "Support/RevealNotice.hpp"
#include "Swipe/SwipeReview.hpp"
#include "SwipeDeck.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

using testing::allWarnings;

using testing::isThere;
using testing::itemWithText;
using testing::visibleItems;

constexpr std::int64_t twoMegabytes = 2'000'000;

// A file of these many bytes, written, so that its allocated size counts.
void makeFile(const std::string& path, std::int64_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testing::writeFile(path, std::string(std::size_t(bytes), 'x'));
}

// The main window on a fixture home with three large downloads, scanned, the
// Swipe tab shown; driven by real drags, keys and clicks.
class SwipeTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Texts::setLanguage(language());
        testing::QmlWarnings::messages().clear();
        for (const std::string& name : downloads()) {
            makeFile(home / ("Downloads/" + name), twoMegabytes);
        }
        QSettings().setValue(SwipeReview::tutorialSeenKey, true);
        model = std::make_unique<ScanModel>();
        ApplicationEngine::prepare(engine, *model);
        ASSERT_NO_FATAL_FAILURE(testing::loadMainWindow(engine, window));
        window->resize(1200, 860);
        // The tests answer the folder chooser themselves.
        ASSERT_TRUE(window->findChild<QObject*>(QStringLiteral("folderChooserDialog"))
                        ->setProperty("chooser", QVariant::fromValue(
                                                     static_cast<DialogFolderChooser*>(nullptr))));
        ASSERT_TRUE(model->scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->phaseName() == "ready"; }, 60'000));
        model->swipe()->setBatchSize(2);
        testing::showTab(window, QStringLiteral("Swipe"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("deckTile").isEmpty(); }, 10'000));
        review = only("swipeView")->findChild<SwipeReview*>(QStringLiteral("swipeReview"));
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !model->swipe()->decks().empty() &&
                       model->swipe()->decks()[0].count == int(downloads().size());
            },
            10'000));
    }

    void TearDown() override {
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << allWarnings().toStdString();
    }

    // The names of the three files in Downloads.
    virtual std::vector<std::string> downloads() const { return {"a.zip", "b.zip", "c.zip"}; }

    virtual QString language() const { return QStringLiteral("en"); }

    QList<QQuickItem*> shown(const char* name) const {
        return visibleItems(window->contentItem(), QString::fromUtf8(name));
    }

    QQuickItem* only(const char* name) const {
        const auto items = shown(name);
        return items.size() == 1 ? items.front() : nullptr;
    }

    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPointF center = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
        ASSERT_TRUE(testing::drawsAFrame(window));
    }

    // Answers every request of the folder chooser with folderAnswer, folder
    // to begin with.
    void answerFolderRequestsWith(const std::string& folder) {
        folderAnswer = folder;
        auto* chooser = qobject_cast<DialogFolderChooser*>(model->sorting()->folderChooserObject());
        ASSERT_NE(chooser, nullptr);
        QObject::connect(chooser, &DialogFolderChooser::requested, chooser, [this, chooser] {
            chooser->accept(QUrl::fromLocalFile(QString::fromStdString(folderAnswer)));
        });
    }

    // The object of this name in the card stack that shows. The stack a
    // closed deck left stays alive, unseen, until the event loop gets back
    // to deleting it, and a search of the whole tab may find it first.
    QObject* ofTheStack(const char* name) const {
        for (QQuickItem* level = only("topCard"); level != nullptr; level = level->parentItem()) {
            if (auto* found = level->findChild<QObject*>(QString::fromUtf8(name))) {
                return found;
            }
        }
        return nullptr;
    }

    // Starts the downloads deck and waits for its first card.
    void startDownloads() {
        click(shown("deckTile").value(0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") != nullptr; }, 5000));
        waitForTheDeck();
    }

    // Until the deck's first card has faded in and what opens over it with
    // the deck (the tutorial, the keys tip) has opened.
    void waitForTheDeck() { testing::waitForTheDeck(window->contentItem()); }

    // Drags the top card by (dx, dy) and lets go.
    void drag(int dx, int dy) {
        QQuickItem* card = only("topCard");
        ASSERT_NE(card, nullptr);
        const QPoint start = card->mapToScene({card->width() / 2, card->height() / 3}).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        constexpr int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(window, start + QPoint(dx * step / steps, dy * step / steps), 10);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(dx, dy), 10);
        // Until the card has sprung back, or the next one has shown.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* next = only("topCard");
                return !review->isPending() &&
                       (next == nullptr || (std::abs(next->property("dragX").toDouble()) < 0.5 &&
                                            std::abs(next->property("dragY").toDouble()) < 0.5));
            },
            10'000));
        ASSERT_TRUE(testing::drawsAFrame(window));
    }

    void key(Qt::Key key) { QTest::keyClick(window, key); }

    // Presses key and waits until the next card has shown.
    void decideWith(Qt::Key pressed) {
        key(pressed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !review->isPending(); }, 10'000));
    }

    // Opens the deck by keys and keeps its first batch of two: the summary
    // shows, with the focus on the next batch. Call it under
    // ASSERT_NO_FATAL_FAILURE.
    void keepTheFirstBatchByKeys() {
        ASSERT_TRUE(tabTo("deckTile"));
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "topCard"; }, 10'000));
        waitForTheDeck();
        decideWith(Qt::Key_Right);
        decideWith(Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "nextBatch"; }, 10'000));
    }

    std::size_t position() const { return model->swipe()->session()->position(); }

    QQuickItem* focusedItem() const { return window->activeFocusItem(); }

    std::string focused() const {
        return focusedItem() == nullptr ? std::string() : focusedItem()->objectName().toStdString();
    }

    // Presses Tab until the item of this name has the focus; false when a
    // round of the window does not reach it.
    bool tabTo(const char* name) {
        for (int step = 0; step < 40 && focused() != name; ++step) {
            key(Qt::Key_Tab);
        }
        return focused() == name;
    }

    std::string download(const char* name) const {
        return home / (std::string("Downloads/") + name);
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    std::string folderAnswer;
    const testing::QmlWarnings warnings;
    std::unique_ptr<ScanModel> model;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    SwipeReview* review = nullptr;
};

TEST_F(SwipeTabTest, ADragDecidesOnlyBeyondTheThresholdAndLeftGoesOntoThePile) {
    startDownloads();
    drag(0, 120);
    EXPECT_EQ(position(), 0u);
    drag(120, 0);
    EXPECT_EQ(position(), 0u);

    drag(-200, 20);
    ASSERT_EQ(position(), 1u);
    EXPECT_EQ(model->pile()->count(), 1);
    const SwipeCard& tossed = model->swipe()->session()->cards()[0];
    EXPECT_TRUE(model->pile()->entries().contains(tossed.path));
    EXPECT_NE(itemWithText(only("pilePanel"), QString::fromStdString(tossed.name)), nullptr);

    drag(200, 0);
    EXPECT_EQ(only("summaryHeadline")->property("text").toString(), "Batch 1 of 2 done");
    EXPECT_EQ(model->swipe()->keptCount(), 1);
}

TEST_F(SwipeTabTest, AKeyBurstDecidesOneCard) {
    model->swipe()->setBatchSize(3);
    startDownloads();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(position(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review->isPending(); }, 10'000));

    key(Qt::Key_Down);
    key(Qt::Key_Backspace);
    EXPECT_EQ(position(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review->isPending(); }, 10'000));
    EXPECT_EQ(position(), 2u);

    // A held key repeats: only its first press decides.
    QTest::simulateEvent(window, true, Qt::Key_Down, {}, {}, true);
    QTest::simulateEvent(window, false, Qt::Key_Down, {}, {}, true);
    EXPECT_EQ(position(), 2u);
}

TEST_F(SwipeTabTest, BackspaceUndoesAndReturnStartsTheNextBatch) {
    startDownloads();
    decideWith(Qt::Key_Left);
    EXPECT_EQ(model->pile()->count(), 1);
    decideWith(Qt::Key_Backspace);
    EXPECT_EQ(position(), 0u);
    EXPECT_EQ(model->pile()->count(), 0);

    decideWith(Qt::Key_Right);
    decideWith(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("summaryHeadline") != nullptr; }, 10'000));
    EXPECT_EQ(only("nextBatch")->property("text").toString(), "Next 1 file");
    key(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") != nullptr; }, 10'000));
    EXPECT_EQ(position(), 1u);

    decideWith(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("summaryHeadline") != nullptr; }, 10'000));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") != nullptr; }, 10'000));
    EXPECT_EQ(only("batchProgress")->property("text").toString(), "Batch 2 of 2 · 0 of 1");
}

TEST_F(SwipeTabTest, SpaceTogglesThePreviewWhichNamesTheFilesType) {
    // Focus left on a tab, as the end of a scan may leave it: the deck opened
    // by a click takes it, so Space previews instead of pressing the tab.
    only("tab:Suggestions")->forceActiveFocus(Qt::OtherFocusReason);
    startDownloads();
    EXPECT_EQ(only("cardType"), nullptr);
    key(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return only("previewCard") != nullptr; }, 10'000));
    ASSERT_NE(only("cardType"), nullptr);
    const QString zip =
        QMimeDatabase().mimeTypeForName(QStringLiteral("application/zip")).comment();
    EXPECT_FALSE(zip.isEmpty());
    EXPECT_EQ(only("cardType")->property("text").toString(), zip);
    ASSERT_TRUE(testing::popupOpened(only("previewCard")));
    key(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return only("previewCard") == nullptr; }, 10'000));
}

// A screen reader meets the card as one element that reads out what it
// shows, not as a dozen loose texts.
TEST_F(SwipeTabTest, TheCardIsOneAccessibleElement) {
    startDownloads();
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(only("topCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->childCount(), 0);
    const SwipeCard& shown = model->swipe()->session()->cards()[0];
    const QString name = card->text(QAccessible::Name);
    for (const QString& part :
         {QString::fromStdString(shown.name),
          QString::fromStdString(ByteFormat::string(shown.bytes)), QStringLiteral("Needs review"),
          QStringLiteral("In your Downloads folder")}) {
        EXPECT_TRUE(name.contains(part)) << name.toStdString() << " / " << part.toStdString();
    }
}

// Undo, preview and reveal show only their icon: each is a small square
// button that still has its name; the batch's bar is a thin track.
TEST_F(SwipeTabTest, IconOnlyControlsAreCompactAndNamed) {
    startDownloads();
    const QQuickItem* labelled = only("laterButton");
    ASSERT_NE(labelled, nullptr);
    for (const char* name : {"undoButton", "previewButton", "revealButton"}) {
        QQuickItem* button = only(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_LE(button->width(), button->height()) << name;
        EXPECT_LT(button->width(), labelled->width()) << name;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(element, nullptr) << name;
        EXPECT_FALSE(element->text(QAccessible::Name).isEmpty()) << name;
    }
    EXPECT_LE(only("batchBar")->height(), 8);
}

TEST_F(SwipeTabTest, UpWithoutADestinationAsksForOneMovesTheFileThereAndTheSummaryLeadsToIt) {
    const std::string folder = home / "Sorted";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(folder));
    startDownloads();
    const std::string path = model->swipe()->session()->cards()[0].path;
    const std::string name = std::filesystem::path(path).filename();

    key(Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("ownFolder") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("ownFolder")));
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("ownFolder") == nullptr; }, 10'000));
    key(Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("ownFolder") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("ownFolder")));
    EXPECT_EQ(position(), 0u);
    EXPECT_TRUE(isThere(path));

    // A link to the folder is refused: the picker stays and says why.
    std::filesystem::create_directory_symlink(folder, home / "Link");
    folderAnswer = home / "Link";
    click(only("ownFolder"));
    ASSERT_NE(only("pickerMessage"), nullptr);
    EXPECT_EQ(only("pickerMessage")->property("text").toString(),
              "~/Link is a link to ~/Sorted. Choose that folder itself.");
    EXPECT_NE(only("ownFolder"), nullptr);
    EXPECT_EQ(position(), 0u);

    folderAnswer = folder;
    click(only("ownFolder"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 1u; }, 10'000));
    EXPECT_FALSE(isThere(path));
    EXPECT_TRUE(isThere(folder + "/" + name));
    EXPECT_EQ(only("ownFolder"), nullptr);

    // The batch's summary counts the move, also in what its way on says, and
    // opens the moves in History.
    decideWith(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("movedLink") != nullptr; }, 10'000));
    const QString said =
        QAccessible::queryAccessibleInterface(only("backToDecks"))->text(QAccessible::Description);
    EXPECT_TRUE(said.contains("1 moved into a folder")) << said.toStdString();
    click(only("movedLink"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* moves = only("sortingMovesSection");
            return moves != nullptr && moves->property("expanded").toBool();
        },
        5000));
}

// A press on one of the picker's folders, by either key or a click, moves the
// file there and closes the picker, although the new destination rebuilds the
// list the pressed button is in.
TEST_F(SwipeTabTest, APressOnAFolderOfThePickerMovesTheFileThere) {
    const std::string alpha = home / "Alpha";
    const std::string beta = home / "Beta";
    std::filesystem::create_directories(alpha);
    std::filesystem::create_directories(beta);
    SortingModel& sorting = *model->sorting();
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(alpha));
    sorting.chooseOwnFolder();
    folderAnswer = beta;
    sorting.chooseOwnFolder();
    model->swipe()->setBatchSize(3);
    startDownloads();
    const std::vector<SwipeCard> cards = model->swipe()->session()->cards();
    const auto focusedName = [&] {
        return focusedItem() == nullptr ? QString() : focusedItem()->property("text").toString();
    };

    struct Press {
        const char* how;
        std::optional<Qt::Key> key;  // a click without one
        const std::string& folder;
    };
    for (const Press& press :
         {Press{"Return", Qt::Key_Return, beta}, Press{"Space", Qt::Key_Space, alpha},
          Press{"a click", std::nullopt, beta}}) {
        const std::size_t at = position();
        SCOPED_TRACE(press.how);
        const QString folderName =
            QString::fromStdString(std::filesystem::path(press.folder).filename());
        sorting.setDestinationID(std::nullopt);
        key(Qt::Key_Up);
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QQuickItem* shownButton : shown("pickFolder")) {
                    if (shownButton->property("text").toString() == folderName) {
                        button = shownButton;
                    }
                }
                return button != nullptr;
            },
            10'000));
        ASSERT_TRUE(testing::popupOpened(button));
        if (press.key) {
            for (int step = 0; step < 10 && focusedName() != folderName; ++step) {
                key(Qt::Key_Tab);
            }
            ASSERT_EQ(focusedName(), folderName);
            key(*press.key);
        } else {
            click(button);
        }
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return position() == at + 1 && !review->isPending(); }, 10'000));
        EXPECT_TRUE(isThere(press.folder + "/" + cards[at].name));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown("pickFolder").isEmpty(); }, 10'000));
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << allWarnings().toStdString();
    }
}

// The picker says what each folder holds as it opens, a file put there since
// the folders were last read included.
TEST_F(SwipeTabTest, ThePickerSaysWhatEachFolderHoldsAsItOpens) {
    const std::string folder = home / "Alpha";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(folder));
    model->sorting()->chooseOwnFolder();
    model->sorting()->setDestinationID(std::nullopt);
    startDownloads();
    testing::writeFile(folder + "/kept.txt", "already there");

    key(Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("pickFolder") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("pickFolder")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(only("pickFolder"))
                  ->text(QAccessible::Description)
                  .toStdString(),
              "1 file, your folder, ~/Alpha");
}

// The Move destination menu opens named and on the destination's entry, and
// another folder chosen from it by keys becomes the destination and closes it,
// although the choice rebuilds the menu's folder entries.
TEST_F(SwipeTabTest, TheMoveDestinationMenuOpensOnTheDestinationAndClosesOnAChoice) {
    SortingModel& sorting = *model->sorting();
    for (const char* name : {"Alpha", "Beta"}) {
        std::filesystem::create_directories(home / name);
    }
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(home / "Alpha"));
    sorting.chooseOwnFolder();
    folderAnswer = home / "Beta";
    sorting.chooseOwnFolder();
    startDownloads();
    auto* menu = only("swipeView")->findChild<QObject*>(QStringLiteral("destinationMenuItems"));
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(tabTo("destinationMenu"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 10'000));
    // The folders by name: Alpha, then Beta, the destination.
    EXPECT_EQ(menu->property("currentIndex").toInt(), 1);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(
        menu->property("contentItem").value<QQuickItem*>()->parentItem());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), "Where Move puts files");
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 10'000));
    ASSERT_TRUE(sorting.destination().has_value());
    EXPECT_EQ(sorting.destination()->name, "Alpha");
}

// Return presses the new-folder sheet's Create wherever the focus is, once, and
// only while Create can be pressed; Escape cancels.
TEST_F(SwipeTabTest, TheNewFolderSheetTakesReturnAnywhereAndEscapeCancels) {
    const SortingModel& sorting = *model->sorting();
    // The menu and the sheet the last opening showed close with a transition,
    // and a new folder's row slides in over the Add button: until their end
    // they take the clicks.
    QList<QPointer<QObject>> opened;
    const auto openSheet = [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::none_of(opened.begin(), opened.end(),
                                    [](const auto& popup) {
                                        return popup && popup->property("visible").toBool();
                                    }) &&
                       testing::allFadedIn(window->contentItem(),
                                           QStringLiteral("sortingFolderRow"));
            },
            10'000));
        click(only("addFolder"));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return (entry = itemWithText(window->contentItem(),
                                             QStringLiteral("New Sorting Folder…")));
            },
            10'000));
        ASSERT_TRUE(testing::popupOpened(entry));
        opened = {testing::popupOf(entry)};
        click(entry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") != nullptr; }, 10'000));
        ASSERT_TRUE(testing::popupOpened(only("newFolderName")));
        opened.append(testing::popupOf(only("newFolderName")));
    };

    ASSERT_NO_FATAL_FAILURE(openSheet());
    for (const char letter : std::string("Inbox")) {
        QTest::keyClick(window, letter);
    }
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") == nullptr; }, 10'000));
    ASSERT_EQ(sorting.folders().size(), 1u);
    EXPECT_EQ(sorting.folders()[0].name, "Inbox");

    ASSERT_NO_FATAL_FAILURE(openSheet());
    click(only("fate_keep"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") == nullptr; }, 10'000));
    ASSERT_EQ(sorting.folders().size(), 2u);
    EXPECT_EQ(sorting.destination()->fate, SortingFate::keep());

    // Moving files on needs a target first: Create, and Return, wait for it.
    ASSERT_NO_FATAL_FAILURE(openSheet());
    click(only("fate_moveTo"));
    key(Qt::Key_Return);
    // A Create would close the sheet on the key: it would no longer be open.
    ASSERT_TRUE(testing::drawsAFrame(window));
    ASSERT_NE(only("newFolderName"), nullptr);
    EXPECT_TRUE(testing::popupOf(only("newFolderName"))->property("opened").toBool());
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("newFolderName") == nullptr; }, 10'000));
    EXPECT_EQ(sorting.folders().size(), 2u);
}

// Every fate the new-folder sheet offers is one the folder's menu offers too,
// ticked for the folder that has it.
TEST_F(SwipeTabTest, TheFolderMenuTicksEachFateTheSheetOffers) {
    SortingFolderList list;
    list.setSorting(model->sorting());
    for (const int days : {7, 30, 90}) {
        ASSERT_TRUE(list.create(QStringLiteral("Inbox"), QStringLiteral("pile"), days));
        QQuickItem* row = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (row = only("sortingFolderRow")) != nullptr; }, 10'000));
        QStringList ticked;
        for (const QObject* item : row->findChildren<QObject*>()) {
            if (item->objectName().startsWith(QStringLiteral("fate")) &&
                item->property("checked").toBool()) {
                ticked << item->objectName();
            }
        }
        EXPECT_EQ(ticked, QStringList{QStringLiteral("fatePile%1").arg(days)});
        model->sorting()->forget(model->sorting()->folders().front());
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("sortingFolderRow") == nullptr; }, 10'000));
    }
}

// A folder's row fades in and out under the deck picker; with reduce motion it
// comes and goes at once. The transitions' switch and the end states are
// checked, not how long a fade takes.
TEST_F(SwipeTabTest, FolderRowsFadeInAndOutUnlessMotionIsReduced) {
    SortingModel& sorting = *model->sorting();
    auto* settings =
        engine.singletonInstance<ShellSettings*>(qmlTypeId("Tandor", 1, 0, "ShellSettings"));
    ASSERT_NE(settings, nullptr);
    auto* rows = window->findChild<QObject*>(QStringLiteral("sortingFolderRows"));
    ASSERT_NE(rows, nullptr);
    for (const bool reduce : {false, true}) {
        settings->setReduceMotion(reduce);
        for (const char* transition : {"add", "remove", "displaced"}) {
            EXPECT_EQ(rows->property(transition).value<QObject*>()->property("enabled").toBool(),
                      !reduce)
                << transition << " " << reduce;
        }
        const auto folder = sorting.createTemporary("Inbox", SortingFate::keep());
        ASSERT_TRUE(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("sortingFolderRow") != nullptr; }));
        if (reduce) {
            EXPECT_EQ(only("sortingFolderRow")->opacity(), 1);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return only("sortingFolderRow")->opacity() == 1; }));

        sorting.forget(*folder);
        EXPECT_TRUE(QTest::qWaitFor([&] { return only("sortingFolderRow") == nullptr; }));
    }
}

TEST_F(SwipeTabTest, AMoveThatCannotGoBackStaysDecidedAndSaysWhy) {
    const std::string folder = home / "Sorted";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(folder));
    model->sorting()->chooseOwnFolder();
    startDownloads();
    const std::string path = model->swipe()->session()->cards()[0].path;
    key(Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 1u && !review->isPending(); }, 10'000));
    testing::writeFile(path, "a new file in its place");

    // A loaded machine may show the refusal some frames after the key.
    key(Qt::Key_Backspace);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QQuickItem* message = only("sortingMessage");
            return message != nullptr && !message->property("text").toString().isEmpty();
        },
        10'000));
    EXPECT_EQ(position(), 1u);
    EXPECT_EQ(testing::contentsOf(path), "a new file in its place");
    ASSERT_NE(only("topCard"), nullptr);
    // The message takes the focus, where a screen reader reads it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return focusedItem() != nullptr &&
                   focusedItem()->parentItem() == only("sortingMessage");
        },
        5000));
}

// The first card of a freshly opened deck shows its size beside its name and
// inside its frame, as the cards after it do, in the usual and the least window.
TEST_F(SwipeTabTest, TheFirstCardOfADeckShowsItsSizeInsideTheCard) {
    for (const QSize size : {QSize(1100, 720), QSize(900, 560)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        startDownloads();
        QQuickItem* card = only("topCard");
        const QRectF frame = card->mapRectToScene(card->boundingRect());
        const QRectF name = testing::layout_faults::drawnText(
            card->findChild<QQuickItem*>(QStringLiteral("cardName")));
        const QRectF sizeText = testing::layout_faults::drawnText(
            card->findChild<QQuickItem*>(QStringLiteral("cardSize")));
        EXPECT_FALSE(sizeText.isEmpty());
        EXPECT_TRUE(testing::layout_faults::contains(frame, sizeText))
            << sizeText.right() << " past " << frame.right();
        EXPECT_FALSE(testing::layout_faults::overlaps(name, sizeText));
        review->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") == nullptr; }, 10'000));
    }
}

// In the least window the controls stay whole in the window after each
// decision, also when the window is resized as the decided card flies out:
// the flight is made long enough to outlast the resizes, which a loaded
// machine could otherwise let it finish before, and then ended.
TEST_F(SwipeTabTest, AtTheLeastSizeTheControlsStayInTheWindowThroughDecisionsAndResizes) {
    model->swipe()->setBatchSize(3);
    window->resize(900, 560);
    startDownloads();
    auto* flyer = window->findChild<QQuickItem*>(QStringLiteral("flyingCard"));
    auto* flight = window->findChild<QObject*>(QStringLiteral("flight"));
    ASSERT_NE(flyer, nullptr);
    ASSERT_NE(flight, nullptr);
    flyer->setProperty("flightDuration", 600'000);
    for (const Qt::Key decision : {Qt::Key_Right, Qt::Key_Left}) {
        key(decision);
        for (const QSize size : {QSize(1000, 640), QSize(900, 560)}) {
            window->resize(size);
            ASSERT_TRUE(testing::drawsAFrame(window));
            EXPECT_TRUE(flyer->isVisible()) << "resized after the flight " << decision;
        }
        QMetaObject::invokeMethod(flight, "complete");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !review->isPending() && !flyer->isVisible(); }, 10'000));
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_EQ(testing::controlsOutOfView(window).join('\n').toStdString(), "") << decision;
    }
}

// The deck of six downloads with a screen reader on: what it is told as each
// key lands.
class SwipeToldTest : public SwipeTabTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SwipeTabTest::SetUp());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        testing::setAccessibilityActive(true);
    }

    void TearDown() override {
        testing::setAccessibilityActive(false);
        SwipeTabTest::TearDown();
    }

    std::vector<std::string> downloads() const override {
        return {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip", "f.zip"};
    }

    // What was told since the last look, once the window has drawn.
    QStringList heard() {
        EXPECT_TRUE(testing::drawsAFrame(window));
        return told.take();
    }

    QString textOf(const char* name) const {
        QQuickItem* item = only(name);
        return item == nullptr ? QString() : item->property("text").toString();
    }

    // Keeps a batch of this many downloads, the focus then on the summary's
    // Back to decks.
    void keepABatchOfDownloads(int batch) {
        model->swipe()->setBatchSize(batch);
        startDownloads();
        for (int card = 0; card < batch; ++card) {
            decideWith(Qt::Key_Right);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("backToDecks") != nullptr; }, 10'000));
        ASSERT_TRUE(tabTo("backToDecks"));
    }

    testing::ToldWords told;
};

// A decision is told wherever the focus is on the deck, a pressed button
// included, and the line says that decision: a screen reader reads the line
// as it takes the focus.
TEST_F(SwipeToldTest, EveryDecisionIsToldWithTheFocusOnAnyOfTheDecksButtons) {
    const std::string folder = home / "Sorted";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(folder));
    model->sorting()->chooseOwnFolder();
    model->swipe()->setBatchSize(6);
    startDownloads();
    QAccessibleInterface* move = QAccessible::queryAccessibleInterface(only("moveButton"));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->text(QAccessible::Name), "Move to Sorted");

    struct Case {
        const char* control;
        Qt::Key pressed;
        const char* said;
    };
    const std::vector<Case> cases{
        {"laterButton", Qt::Key_Down, "Later. Next: "},
        {"laterButton", Qt::Key_Space, "Later. Next: "},
        {"moveButton", Qt::Key_Up, "Moved to ~/Sorted. Next: "},
        {"destinationMenu", Qt::Key_Down, "Later. Next: "},
        {"moveButton", Qt::Key_Return, "Moved to ~/Sorted. Next: "},
    };
    for (std::size_t at = 0; at < cases.size(); ++at) {
        const auto& [control, pressed, said] = cases[at];
        ASSERT_NE(only(control), nullptr) << control;
        only(control)->forceActiveFocus(Qt::TabFocusReason);
        heard();
        key(pressed);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return position() == at + 1 && !review->isPending(); }, 10'000))
            << control;
        const QString line = textOf("decisionLine");
        const std::string next = model->swipe()->session()->cards()[at + 1].name;
        EXPECT_TRUE(line.startsWith(said) && line.contains(QString::fromStdString(next)))
            << control << ": " << line.toStdString();
        EXPECT_EQ(heard().value(0), line) << control;
    }
}

// A move that fails is told each time it is tried, the same failure again
// too: the words of the last try go, and the focus on them goes back to the
// card.
TEST_F(SwipeToldTest, AMoveThatFailsAgainIsToldAgain) {
    const std::string folder = home / "Sorted";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(folder));
    model->sorting()->chooseOwnFolder();
    startDownloads();
    std::filesystem::remove_all(folder);
    only("topCard")->forceActiveFocus(Qt::TabFocusReason);
    heard();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        key(Qt::Key_Up);
        QStringList words;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                words += heard();
                return !textOf("sortingMessage").isEmpty() && !review->isPending();
            },
            5000))
            << "attempt " << attempt;
        words += heard();
        EXPECT_EQ(position(), 0u);
        const QString failure = textOf("sortingMessage");
        EXPECT_TRUE(failure.contains("~/Sorted")) << failure.toStdString();
        EXPECT_EQ(words.value(words.size() - 1), failure) << "attempt " << attempt;
        EXPECT_EQ(words.count(failure), 1) << words.join(" / ").toStdString();
        EXPECT_TRUE(testing::roleWordsAlone(words).isEmpty()) << words.join(" / ").toStdString();
    }
}

// The pile's own Undo takes a tossed card off the pile: the deck tells it, and
// its figures and the batch's follow the pile, after a commit and a put-back
// too.
TEST_F(SwipeToldTest, WhatThePilesUndoTakesOffIsToldAndTheFiguresFollowThePile) {
    model->swipe()->setBatchSize(3);
    startDownloads();
    const std::vector<SwipeCard> cards = model->swipe()->session()->cards();
    const auto size = [](std::int64_t bytes) {
        return QString::fromStdString(ByteFormat::string(bytes));
    };
    decideWith(Qt::Key_Left);
    decideWith(Qt::Key_Left);
    EXPECT_EQ(textOf("tossedLine"),
              "On the pile from this deck: " + size(cards[0].bytes + cards[1].bytes));

    heard();
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->pile()->count() == 1; }, 10'000));
    const QString offThePile =
        QString::fromStdString(cards[1].name) + ", " + size(cards[1].bytes) + ", off the pile";
    QStringList words;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (words += heard()).contains(offThePile); }, 10'000))
        << words.join(" / ").toStdString();
    EXPECT_EQ(textOf("decisionLine"), offThePile);
    EXPECT_EQ(textOf("tossedLine"), "On the pile from this deck: " + size(cards[0].bytes));

    // Each of the batch's cards counts once, in what its way on says too.
    decideWith(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("summaryFigures") != nullptr; }, 10'000));
    const QString figures =
        "1 on the pile (" + size(cards[0].bytes) + ") · 1 kept · 0 for later · 1 taken back";
    EXPECT_EQ(textOf("summaryFigures"), figures);
    EXPECT_EQ(textOf("summaryReassurance"), "Nothing has moved yet.");
    const auto outcome = [&] {
        return QAccessible::queryAccessibleInterface(only("backToDecks"))
            ->text(QAccessible::Description);
    };
    EXPECT_EQ(outcome(), "Batch 1 of 2 done. 1 on the pile (" + size(cards[0].bytes) +
                             "), 1 kept, 0 for later, 1 taken back. Nothing has moved yet.");

    model->pile()->commit();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return textOf("summaryFigures").startsWith("0 on the pile"); }, 10'000))
        << textOf("summaryFigures").toStdString();
    const QString inTrash =
        "1 now in the Trash (" + size(cards[0].bytes) + "). History can put it back.";
    EXPECT_EQ(textOf("summaryReassurance"), inTrash);
    EXPECT_EQ(textOf("summaryFigures"),
              "0 on the pile (0 bytes) · 1 kept · 0 for later · 1 taken back");
    EXPECT_TRUE(outcome().endsWith(inTrash)) << outcome().toStdString();

    // History's Restore All: it went to the Trash, and is back.
    HistoryModel history(HistoryModel::Services::standard());
    history.setChanges(model->changes());
    history.reload();
    history.restoreRow(0);
    testing::waitForPutBack(history);
    ASSERT_TRUE(isThere(cards[0].path));
    const QString putBack = "1 went to the Trash and was put back.";
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf("summaryReassurance") == putBack; }, 10'000))
        << textOf("summaryReassurance").toStdString();
    EXPECT_EQ(textOf("summaryFigures"),
              "0 on the pile (0 bytes) · 1 kept · 0 for later · 2 taken back");
    EXPECT_TRUE(outcome().endsWith(putBack)) << outcome().toStdString();
}

// The preview is a dialog named as such, whose card is read as it opens; Tab
// goes on to Close and back, Return closes it, and the deck's keys decide
// from it.
TEST_F(SwipeToldTest, ThePreviewIsReadAsItOpensAndAnswersTheKeys) {
    model->swipe()->setBatchSize(3);
    startDownloads();
    const std::vector<SwipeCard> cards = model->swipe()->session()->cards();
    const auto dialogAroundFocus = [&] {
        for (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focusedItem());
             node != nullptr; node = node->parent()) {
            if (node->role() == QAccessible::Dialog) {
                return node->text(QAccessible::Name).toStdString();
            }
        }
        return std::string();
    };
    heard();
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("previewCard") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("previewCard")));
    EXPECT_EQ(focused(), "previewCard");
    EXPECT_TRUE(heard().value(0).startsWith(QString::fromStdString(cards[0].name)));
    EXPECT_EQ(dialogAroundFocus(), "Preview");

    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "closePreview");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "previewCard");
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("previewCard") == nullptr; }, 10'000));
    EXPECT_EQ(focused(), "topCard");

    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("previewCard") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("previewCard")));
    heard();
    decideWith(Qt::Key_Down);
    EXPECT_EQ(position(), 1u);
    EXPECT_EQ(only("previewCard"), nullptr);
    EXPECT_TRUE(
        textOf("decisionLine").startsWith("Later. Next: " + QString::fromStdString(cards[1].name)));
    EXPECT_EQ(heard().value(0), textOf("decisionLine"));
}

// A deck opened by keys tells its first card, with nothing nameless before
// it; Escape from its summary takes the focus straight back to the deck's
// tile, the one thing told.
TEST_F(SwipeToldTest, OpeningADeckAndLeavingItsSummaryAreTold) {
    ASSERT_TRUE(tabTo("deckTile"));
    heard();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "topCard"; }, 10'000));
    waitForTheDeck();
    QStringList words = heard();
    EXPECT_FALSE(words.contains(QString())) << words.join(" / ").toStdString();
    EXPECT_TRUE(words.value(words.size() - 1)
                    .startsWith(QString::fromStdString(model->swipe()->session()->cards()[0].name)))
        << words.join(" / ").toStdString();

    decideWith(Qt::Key_Right);
    decideWith(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "nextBatch"; }, 10'000));
    heard();
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "deckTile"; }, 10'000));
    EXPECT_EQ(heard().join(" / ").toStdString(), "Downloads");
}

// Ctrl+PgDn from another screen back onto Swipe while a batch's summary
// shows tells the screen's name last, as on every tab, and Tab goes on into
// the summary.
TEST_F(SwipeToldTest, SwitchingBackOntoASummaryByKeysSaysTheScreensName) {
    ASSERT_NO_FATAL_FAILURE(keepTheFirstBatchByKeys());
    QQuickItem* area = window->findChild<QQuickItem*>(QStringLiteral("content"));
    ASSERT_NE(area, nullptr);
    QTest::keyClick(window, Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_TRUE(testing::drawsAFrame(window));
    ASSERT_TRUE(area->isAncestorOf(focusedItem()));
    heard();
    QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("summaryFigures") != nullptr; }, 10'000));
    const QStringList words = heard();
    EXPECT_EQ(words.value(words.size() - 1), "Swipe") << words.join(" / ").toStdString();
    key(Qt::Key_Tab);
    EXPECT_TRUE(only("swipeView")->isAncestorOf(focusedItem())) << focused();
}

// A deck left half-way for another tab and come back to, by a click on the
// tab or by Ctrl+PgUp and Ctrl+PgDn, ends on the card on top, told once, and
// tells no role word alone: the screen brought the deck in twice, whose second
// copy took the focus and went, leaving it on a nameless panel.
TEST_F(SwipeToldTest, ADeckComeBackToTellsItsScreenOnceThenItsCard) {
    model->swipe()->setBatchSize(3);
    startDownloads();
    decideWith(Qt::Key_Right);
    const auto byClick = [&](const char* title) {
        click(only((std::string("tab:") + title).c_str()));
    };
    const auto byKeys = [&](Qt::Key key) { QTest::keyClick(window, key, Qt::ControlModifier); };
    struct Way {
        const char* name;
        std::function<void()> leave;
        std::function<void()> comeBack;
    };
    const std::vector<Way> ways{
        {"a click on the tab", [&] { byClick("Browse"); }, [&] { byClick("Swipe"); }},
        {"Ctrl+PgUp and Ctrl+PgDn", [&] { byKeys(Qt::Key_PageUp); },
         [&] { byKeys(Qt::Key_PageDown); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        only("topCard")->forceActiveFocus(Qt::TabFocusReason);
        way.leave();
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") == nullptr; }, 10'000));
        ASSERT_TRUE(testing::drawsAFrame(window));
        testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
        way.comeBack();
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") != nullptr; }, 10'000));
        waitForTheDeck();
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_EQ(focused(), "topCard");
        const QString card =
            QAccessible::queryAccessibleInterface(only("topCard"))->text(QAccessible::Name);
        EXPECT_TRUE(
            card.startsWith(QString::fromStdString(model->swipe()->session()->cards()[1].name)));
        const QStringList lines = spoken.take();
        const std::string trail = lines.join(" / ").toStdString();
        EXPECT_EQ(lines.value(lines.size() - 1).toStdString(), card.toStdString()) << trail;
        EXPECT_EQ(testing::saidTwice(lines).join(" / ").toStdString(), "") << trail;
        EXPECT_EQ(testing::roleWordsAlone(lines).join(" / ").toStdString(), "") << trail;
    }
}

// Tab from the keys tip's close button goes on to the deck's next control,
// which is all that is told: the tip lies outside the screen, and the screen's
// name was read anew as the focus came back into it.
TEST_F(SwipeToldTest, TabFromTheKeysTipTellsTheNextControlAlone) {
    model->swipe()->setBatchSize(3);
    startDownloads();
    decideWith(Qt::Key_Right);
    ASSERT_TRUE(tabTo("closeTipButton"));
    testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
    key(Qt::Key_Tab);
    ASSERT_TRUE(testing::drawsAFrame(window));
    EXPECT_EQ(focused(), "undoButton");
    EXPECT_EQ(spoken.take().join(" / ").toStdString(),
              QAccessible::queryAccessibleInterface(focusedItem())
                  ->text(QAccessible::Name)
                  .toStdString());
}

// "Back to decks" from a batch's summary tells where the focus lands once the
// decks are counted again, and nothing on the way: the deck left while it
// has cards, else, with every deck done, the picker's first control. The
// deck's tile, focused while it still counted the cards just decided, went
// inert as the decks were dealt again, and a bare "panel" was said.
TEST_F(SwipeToldTest, BackToDecksFromTheSummaryTellsWhereTheFocusLands) {
    const struct {
        int batch;
        const char* said;
    } cases[] = {{3, "Downloads"}, {6, "More info"}};
    for (const auto& [batch, said] : cases) {
        SCOPED_TRACE(batch);
        ASSERT_NO_FATAL_FAILURE(keepABatchOfDownloads(batch));
        ASSERT_TRUE(testing::drawsAFrame(window));
        testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
        key(Qt::Key_Return);
        ASSERT_TRUE(testing::backgroundWorkDone(window));
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_EQ(spoken.take().join(" / ").toStdString(), said);
        ASSERT_NE(only("deckPicker"), nullptr);
        EXPECT_TRUE(only("deckPicker")->isAncestorOf(focusedItem()));
    }
}

// "Show N kept files again" goes as the kept files come back: the focus goes
// on to the deck they came back to, which is told, where it was left on a
// nameless panel and nothing was said.
TEST_F(SwipeToldTest, ShowingKeptFilesAgainTellsTheDeckTheyCameBackTo) {
    ASSERT_NO_FATAL_FAILURE(keepABatchOfDownloads(6));
    key(Qt::Key_Return);
    ASSERT_TRUE(testing::backgroundWorkDone(window));
    ASSERT_TRUE(tabTo("showKeptAgain"));
    ASSERT_TRUE(testing::drawsAFrame(window));
    testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
    key(Qt::Key_Return);
    ASSERT_TRUE(testing::backgroundWorkDone(window));
    ASSERT_TRUE(testing::drawsAFrame(window));
    EXPECT_EQ(spoken.take().join(" / ").toStdString(), "Downloads");
    EXPECT_EQ(focused(), "deckTile");
}

// Downloads whose cards bring different lines: a folder's card says how many
// files it holds.
class SwipeFolderAmongFilesTest : public SwipeTabTest {
  protected:
    std::vector<std::string> downloads() const override {
        return {"a.zip", "photos/b.jpg", "c.zip"};
    }
};

// The closed preview follows the deck's card and the window's width: a row a
// decision destroyed there stayed in its card's layouts, never laid out while
// closed, and the next resize of the window laid out the freed row (a crash).
TEST_F(SwipeFolderAmongFilesTest, ADecisionDestroysNoRowOfTheClosedPreviewsCard) {
    model->swipe()->setBatchSize(3);
    startDownloads();
    auto* preview = window->findChild<QObject*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);
    QList<QPointer<QQuickItem>> rows;
    QList<QQuickItem*> unvisited{preview->property("contentItem").value<QQuickItem*>()};
    while (!unvisited.isEmpty()) {
        QQuickItem* item = unvisited.takeLast();
        rows.append(item);
        unvisited.append(item->childItems());
    }

    for (const Qt::Key decision : {Qt::Key_Right, Qt::Key_Left}) {
        key(decision);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !review->isPending(); }, 10'000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(std::count(rows.cbegin(), rows.cend(), nullptr), 0) << decision;
    }
}

// Downloads whose names break between words into two lines on a card.
class SwipeLongNamesTest : public SwipeTabTest {
  protected:
    std::vector<std::string> downloads() const override {
        return {"google-chrome-stable_current_amd64-for-the-whole-family.deb",
                "slack-desktop-client-with-every-plugin-4.35.0-amd64.deb",
                "project-backup-of-the-whole-year-with-every-photo-2023.zip"};
    }
};

// A name takes a second line where the window has room for it; in the least
// window it stays on one line, cut in the middle, so that the controls stay in
// the window beside the keys tip and, once the tip is closed, the picture
// keeps its height, after a decision too. The card keeps that layout from
// frame to frame rather than flipping between a second line with the
// evidence and neither.
TEST_F(SwipeLongNamesTest, InTheLeastWindowANameKeepsToOneLineAndThePictureItsHeight) {
    const auto nameLines = [&] {
        return only("topCard")
            ->findChild<QQuickItem*>(QStringLiteral("cardName"))
            ->property("lineCount")
            .toInt();
    };
    const auto fitsTheWindow = [&] {
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_TRUE(QTest::qWaitFor([&] { return nameLines() == 1; }, 10'000));
        EXPECT_EQ(testing::controlsOutOfView(window).join('\n').toStdString(), "");
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(testing::drawsAFrame(window));
            EXPECT_EQ(nameLines(), 1) << "frame " << frame;
            EXPECT_GE(only("topCard")->property("previewHeight").toDouble(), 120.0)
                << "frame " << frame;
        }
    };
    window->resize(1100, 720);
    startDownloads();
    EXPECT_TRUE(QTest::qWaitFor([&] { return nameLines() == 2; }, 10'000));

    window->resize(900, 560);
    ASSERT_NO_FATAL_FAILURE(fitsTheWindow());
    auto* tip = ofTheStack("keysTip");
    ASSERT_TRUE(QMetaObject::invokeMethod(tip->property("tip").value<QObject*>(), "close"));
    for (const Qt::Key decision : {Qt::Key_Right, Qt::Key_Left}) {
        ASSERT_NO_FATAL_FAILURE(fitsTheWindow());
        decideWith(decision);
    }
}

// The texts the card shows, each drawn.
QList<const QQuickItem*> cardTexts(const QQuickItem* item) {
    QList<const QQuickItem*> texts;
    if (!item->isVisible() || item->opacity() == 0) {
        return texts;
    }
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
        texts.append(item);
    }
    for (const QQuickItem* child : item->childItems()) {
        texts.append(cardTexts(child));
    }
    return texts;
}

// The deck in the window's language.
class SwipeLanguageTest : public SwipeTabTest, public ::testing::WithParamInterface<const char*> {
  protected:
    QString language() const override { return QString::fromLatin1(GetParam()); }

    void TearDown() override {
        RevealNotice::instance()->dismiss();
        SwipeTabTest::TearDown();
    }
};

// The keys tip and the banner of a reveal that no file manager answered take
// their room from the deck: in the least window and in the usual one, with
// either or both showing, the picture keeps its least height, the tip covers
// neither the controls nor the file's name, and the controls stay whole in
// the window, never scrolled out of it.
TEST_P(SwipeLanguageTest, ATipOrABannerLeavesThePictureItsHeightAndTheControlsInTheWindow) {
    QObject* tip = nullptr;
    const auto fits = [&](const char* showing) {
        for (const QSize size : {QSize(900, 560), QSize(1100, 720)}) {
            SCOPED_TRACE(std::string(showing) + " at " + std::to_string(size.width()));
            window->resize(size);
            // The card weighs its texts again in the frame after.
            ASSERT_TRUE(testing::drawsAFrame(window));
            ASSERT_TRUE(testing::drawsAFrame(window));
            QQuickItem* controls = only("actionRow");
            ASSERT_NE(controls, nullptr);
            const QRectF placed = controls->mapRectToScene(controls->boundingRect());
            EXPECT_LE(placed.bottom(), window->height());
            EXPECT_GE(placed.top(), 0.0);
            // The tip shows whole, over none of the controls.
            if (tip->property("visible").toBool()) {
                auto* box = tip->property("contentItem").value<QQuickItem*>()->parentItem();
                const QRectF shown = box->mapRectToScene(box->boundingRect());
                EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(shown));
                EXPECT_FALSE(shown.intersects(placed));
                // Nor over any line of the card a user decides by: the name,
                // where the file lies, its safety and the lines of evidence.
                for (const QQuickItem* line : cardTexts(only("topCard"))) {
                    const QRectF drawn = testing::layout_faults::drawnText(line);
                    EXPECT_FALSE(shown.intersects(drawn))
                        << line->property("text").toString().toStdString() << " at " << drawn.top()
                        << " under " << shown.top() << "-" << shown.bottom();
                }
            }
            EXPECT_GE(only("topCard")->property("previewHeight").toDouble(), 120.0);
        }
    };
    window->resize(900, 560);
    startDownloads();
    tip = ofTheStack("keysTip");
    ASSERT_TRUE(testing::popupOpened(tip->property("closeButton").value<QQuickItem*>()));
    ASSERT_NO_FATAL_FAILURE(fits("the tip"));

    RevealNotice::instance()->noFileManager(download("a.zip"));
    ASSERT_NE(only("revealNotice"), nullptr);
    ASSERT_NO_FATAL_FAILURE(fits("the tip and the banner"));

    ASSERT_TRUE(QMetaObject::invokeMethod(tip->property("tip").value<QObject*>(), "close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }, 10'000));
    ASSERT_NO_FATAL_FAILURE(fits("the banner"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SwipeLanguageTest, ::testing::Values("en", "it"));

// Each decision and each undo is told on the line under the progress, which
// takes the focus, so that a screen reader reads it: a move says where the
// file went and, where its name was taken there, the name it has now.
TEST_F(SwipeTabTest, EveryDecisionIsToldOnTheLineAMoveWithTheNameItGot) {
    const std::string folder = home / "Sorted";
    std::filesystem::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(answerFolderRequestsWith(folder));
    model->sorting()->chooseOwnFolder();
    model->swipe()->setBatchSize(3);
    startDownloads();
    const std::vector<SwipeCard> cards = model->swipe()->session()->cards();
    const auto named = [&](const SwipeCard& card) {
        return QString::fromStdString(card.name + ", " + ByteFormat::string(card.bytes) + ", " +
                                      card.evidence.front().text);
    };
    // The first card's name is taken in the folder it moves to.
    testing::writeFile(folder + "/" + cards[0].name, "another file");
    const std::string renamed = std::filesystem::path(cards[0].name).stem().string() + " 2.zip";
    const auto told = [&] {
        QQuickItem* line = only("decisionLine");
        QQuickItem* focusedLine = focusedItem();
        while (focusedLine != nullptr && focusedLine != line) {
            focusedLine = focusedLine->parentItem();
        }
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(focusedItem());
        // Read as it shows, from where the focus is.
        EXPECT_TRUE(line != nullptr && focusedLine == line) << focused();
        EXPECT_TRUE(read != nullptr && line != nullptr &&
                    read->text(QAccessible::Name) == line->property("text").toString());
        return line == nullptr ? QString() : line->property("text").toString();
    };
    // A Move's file goes back on the sorting worker: the line follows once it is back.
    const auto undoWith = [&](Qt::Key undoKey, const SwipeCard& card) {
        decideWith(undoKey);
        const QString back = QString::fromStdString("Back: " + card.name);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return only("decisionLine")->property("text").toString() == back; }, 10'000));
        EXPECT_EQ(told(), back);
    };
    const auto moveWithUp = [&](std::size_t to) {
        key(Qt::Key_Up);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return position() == to && !review->isPending(); }, 10'000));
    };

    ASSERT_NO_FATAL_FAILURE(moveWithUp(1));
    EXPECT_TRUE(isThere(folder + "/" + renamed));
    EXPECT_EQ(told(), QString::fromStdString("Moved to ~/Sorted as " + renamed + ". Next: ") +
                          named(cards[1]));

    ASSERT_NO_FATAL_FAILURE(undoWith(Qt::Key_Backspace, cards[0]));
    EXPECT_TRUE(isThere(cards[0].path));

    decideWith(Qt::Key_Right);
    EXPECT_EQ(told(), "Kept. Next: " + named(cards[1]));
    ASSERT_NO_FATAL_FAILURE(moveWithUp(2));
    EXPECT_EQ(told(), "Moved to ~/Sorted. Next: " + named(cards[2]));
    ASSERT_NO_FATAL_FAILURE(undoWith(Qt::Key_Delete, cards[1]));
}

TEST_F(SwipeTabTest, TheTutorialReturnsUntilFinishedAndSkipIsInertOnTheLastPage) {
    review->setTutorialSeen(false);
    startDownloads();
    ASSERT_NE(only("tutorialNext"), nullptr);
    review->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("tutorialNext") == nullptr; }, 10'000));
    startDownloads();
    ASSERT_NE(only("tutorialNext"), nullptr);

    click(only("tutorialNext"));
    click(only("tutorialNext"));
    EXPECT_EQ(only("tutorialNext")->property("text").toString(), "Start sorting");
    click(only("tutorialSkip"));
    EXPECT_NE(only("tutorialNext"), nullptr);
    EXPECT_FALSE(review->tutorialSeen());

    click(only("tutorialNext"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("tutorialNext") == nullptr; }, 10'000));
    EXPECT_TRUE(review->tutorialSeen());
    review->close();
    // The tutorial would open with the stack, before its first card shows.
    startDownloads();
    EXPECT_EQ(only("tutorialNext"), nullptr);
}

// One thing to read at a time: the keys tip waits for the tutorial to finish.
TEST_F(SwipeTabTest, TheKeysTipWaitsForTheTutorial) {
    review->setTutorialSeen(false);
    startDownloads();
    ASSERT_NE(only("tutorialNext"), nullptr);
    auto* tip = ofTheStack("keysTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->property("visible").toBool());
    for (int page = 0; page < 3; ++page) {
        click(only("tutorialNext"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("tutorialNext") == nullptr; }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->property("visible").toBool(); }, 10'000));
}

// The keys tip closes for good by a click on its close button or by Space,
// Return or Enter on it; the preview stays closed.
TEST_F(SwipeTabTest, TheKeysTipClosesForGoodByAClickOrAKeyOnItsCloseButton) {
    for (const Qt::Key pressed : {Qt::Key_unknown, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(pressed);
        QSettings().remove(QStringLiteral("tips/SwipeKeysTip/dismissed"));
        startDownloads();
        auto* close = ofTheStack("keysTip")->property("closeButton").value<QQuickItem*>();
        ASSERT_TRUE(testing::popupOpened(close));
        if (pressed != Qt::Key_unknown) {
            for (int step = 0; step < 40 && focusedItem() != close; ++step) {
                key(Qt::Key_Tab);
            }
            ASSERT_EQ(focusedItem(), close);
            key(pressed);
        } else {
            click(close);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !close->isVisible(); }, 10'000));
        EXPECT_TRUE(QSettings().value(QStringLiteral("tips/SwipeKeysTip/dismissed")).toBool());
        EXPECT_FALSE(ofTheStack("preview")->property("visible").toBool());
        review->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") == nullptr; }, 10'000));
    }
}

// The tip's close button is a stop between the control it explains and the
// next, by Tab and by Shift+Tab alike, in the deck's row and in the pile.
TEST_F(SwipeTabTest, ShiftTabFromTheStopAfterATipReachesItsCloseButton) {
    startDownloads();
    const auto closeOf = [&](QQuickItem* owner, const char* tip) {
        return owner->findChild<QObject*>(QString::fromUtf8(tip))
            ->property("closeButton")
            .value<QQuickItem*>();
    };
    QQuickItem* keysClose = closeOf(only("swipeView"), "keysTip");
    only("pileButton")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedItem(), keysClose);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "previewButton");
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedItem(), keysClose);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "pileButton");

    QQuickItem* panel = window->findChild<QQuickItem*>(QStringLiteral("pilePanel"));
    QQuickItem* pileClose = closeOf(panel, "pileTip");
    ASSERT_TRUE(testing::popupOpened(pileClose));
    pileClose->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    QQuickItem* after = focusedItem();
    ASSERT_NE(after, pileClose);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedItem(), pileClose) << after->objectName().toStdString();
    key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pileClose->isVisible(); }, 10'000));
}

// In a short picker the tiles follow the scrolling: scrolled to the end, a
// tile of the first row goes, and the first row is whole again when scrolled
// back.
TEST_F(SwipeTabTest, TheDeckGridMakesTilesAsTheyComeIntoSight) {
    only("deckPicker")->setHeight(200);
    QQuickItem* grid = only("deckGrid");
    ASSERT_NE(grid, nullptr);
    const auto titles = [&] {
        QStringList shownTitles;
        for (const QQuickItem* tile : shown("deckTile")) {
            shownTitles.append(tile->property("deck").toMap().value("title").toString());
        }
        return shownTitles;
    };
    QMetaObject::invokeMethod(grid, "positionViewAtEnd");
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles().size() < 4; }, 10'000))
        << titles().join(", ").toStdString();
    EXPECT_TRUE(titles().contains("Old files"));

    QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return titles().contains("Downloads") &&
                   titles().contains("Installers and disk images");
        },
        10'000));
}

TEST_F(SwipeTabTest, AnEmptyDeckIgnoresClicks) {
    QQuickItem* installers = shown("deckTile").value(1);
    ASSERT_NE(installers, nullptr);
    EXPECT_EQ(installers->property("opacity").toDouble(), 0.5);
    EXPECT_EQ(visibleItems(installers, QStringLiteral("allReviewed")).size(), 1);
    click(installers);
    EXPECT_EQ(review->screen(), "picker");
    EXPECT_FALSE(model->swipe()->session());
}

// The picker reads from the title's information to the tiles, then to the
// choices under them, both ways: each row of choices is one stop, walked by
// the arrows.
TEST_F(SwipeTabTest, TabGoesFromTheDecksToTheirChoicesInReadingOrder) {
    ASSERT_TRUE(tabTo("deckTile"));
    const std::vector<std::string> stops = {"deckTile", "10", "orderPicker"};
    const auto stop = [&] {
        return focused().empty() ? focusedItem()->property("text").toString().toStdString()
                                 : focused();
    };
    for (std::size_t at = 1; at < stops.size(); ++at) {
        key(Qt::Key_Tab);
        EXPECT_EQ(stop(), stops[at]);
    }
    for (std::size_t at = stops.size() - 1; at-- > 0;) {
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(stop(), stops[at]);
    }
}

// A deck by keys alone: Return opens it on its card, Tab walks its controls,
// Space and Return press the focused one, Escape leaves it keeping what was
// decided and gives the focus back to its tile.
TEST_F(SwipeTabTest, ADeckOpensAndClosesByKeysAndItsControlsPressWithSpaceAndReturn) {
    model->swipe()->setBatchSize(3);
    ASSERT_TRUE(tabTo("deckTile"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "topCard"; }, 10'000));
    waitForTheDeck();

    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("previewCard") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(only("previewCard")));
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("previewCard") == nullptr; }, 10'000));
    EXPECT_EQ(focused(), "topCard");

    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "decksButton");
    key(Qt::Key_Tab);
    // The tip about the arrow keys, shown over the Pile button, comes after it.
    for (const char* control : {"pileButton", "closeTipButton", "previewButton", "revealButton",
                                "laterButton", "moveButton", "destinationMenu", "keepButton"}) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), control);
    }

    // Space on Pile decides, and opens no preview; Return on Later too. The
    // focus goes to the line that says what was done.
    const auto onTheLine = [&] {
        return focusedItem() != nullptr && focusedItem()->parentItem() == only("decisionLine");
    };
    ASSERT_TRUE(tabTo("pileButton"));
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 1u && !review->isPending(); }, 10'000));
    EXPECT_EQ(model->pile()->count(), 1);
    EXPECT_EQ(only("previewCard"), nullptr);
    EXPECT_TRUE(onTheLine()) << focused();
    ASSERT_TRUE(tabTo("laterButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 2u && !review->isPending(); }, 10'000));
    EXPECT_TRUE(onTheLine()) << focused();

    // Undo with Return; once nothing is left to take back the focus stays on
    // the line that says which card is back, not at the window's start.
    ASSERT_TRUE(tabTo("undoButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 1u && !review->isPending(); }, 10'000));
    EXPECT_TRUE(onTheLine()) << focused();
    ASSERT_TRUE(tabTo("undoButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 0u && !review->isPending(); }, 10'000));
    EXPECT_EQ(focusedItem()->parentItem(), only("decisionLine"));
    EXPECT_EQ(focusedItem()->property("text").toString().toStdString(),
              "Back: " + model->swipe()->session()->cards()[0].name);
    EXPECT_EQ(model->pile()->count(), 0);

    decideWith(Qt::Key_Left);
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return review->screen() == "picker"; }, 10'000));
    EXPECT_EQ(model->pile()->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "deckTile"; }, 10'000));
}

// The last decision of a batch brings its summary with the focus on the next
// batch; Return on another focused button presses that one.
TEST_F(SwipeTabTest, TheSummaryTakesTheFocusAndReturnPressesTheFocusedButton) {
    ASSERT_NO_FATAL_FAILURE(keepTheFirstBatchByKeys());
    EXPECT_TRUE(focusedItem()->property("visualFocus").toBool());
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "backToDecks");
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return review->screen() == "picker"; }, 10'000));
    EXPECT_EQ(model->swipe()->keptCount(), 2);
}

// Through the accessibility interfaces: a tile is named by its deck and
// described by its cards, the deck's controls say which file they act on, the
// summary's way on says what the batch came to, and a press through them
// presses.
TEST_F(SwipeTabTest, ScreenReadersHearWhatTheControlsActOnAndPressThem) {
    const auto exposed = [&](const char* name) {
        QQuickItem* item = only(name);
        return item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
    };
    const auto press = [](QAccessibleInterface* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->actionInterface(), nullptr);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(shown("deckTile").value(0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->text(QAccessible::Name), "Downloads");
    EXPECT_TRUE(tile->text(QAccessible::Description).contains("3 files"))
        << tile->text(QAccessible::Description).toStdString();
    ASSERT_NO_FATAL_FAILURE(press(tile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return only("topCard") != nullptr; }, 10'000));
    waitForTheDeck();

    const QString first = QString::fromStdString(model->swipe()->session()->cards()[0].name);
    for (const char* control :
         {"pileButton", "previewButton", "laterButton", "moveButton", "keepButton"}) {
        ASSERT_NE(exposed(control), nullptr) << control;
        EXPECT_EQ(exposed(control)->text(QAccessible::Description), first) << control;
    }
    ASSERT_NO_FATAL_FAILURE(press(exposed("keepButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == 1u && !review->isPending(); }, 10'000));
    EXPECT_NE(exposed("keepButton")->text(QAccessible::Description), first);
    ASSERT_NO_FATAL_FAILURE(press(exposed("keepButton")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return only("nextBatch") != nullptr; }, 10'000));
    EXPECT_TRUE(exposed("nextBatch")
                    ->text(QAccessible::Description)
                    .startsWith("Batch 1 of 2 done. 0 on the pile"))
        << exposed("nextBatch")->text(QAccessible::Description).toStdString();
}

// While a deck shows, Space on a focused tab switches to that tab instead of
// opening the preview.
TEST_F(SwipeTabTest, SpaceAndTheArrowsOnAFocusedTabSwitchTabsWhileADeckShows) {
    startDownloads();
    ASSERT_TRUE(tabTo("tab:Swipe"));
    key(Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return only("tab:Browse")->hasActiveFocus(); }, 10'000));
    key(Qt::Key_Right);
    EXPECT_EQ(position(), 0u);
    EXPECT_EQ(model->pile()->count(), 0);
    only("tab:History")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return only("historyView") != nullptr; }, 10'000));
    EXPECT_EQ(only("previewCard"), nullptr);
}

// The deck's keys act while the deck holds the focus: on the pile's list,
// empty or not, the arrows move along the list and Delete takes its current
// row off the pile, and no card is decided.
TEST_F(SwipeTabTest, TheDecksKeysGiveWayToThePilesList) {
    startDownloads();
    QQuickItem* pile = window->findChild<QQuickItem*>(QStringLiteral("pileEntries"));
    ASSERT_NE(pile, nullptr);
    pile->forceActiveFocus(Qt::TabFocusReason);
    for (const Qt::Key pressed : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
        key(pressed);
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_EQ(position(), 0u) << pressed;
        EXPECT_EQ(only("destinationPicker"), nullptr);
        EXPECT_EQ(focusedItem(), pile);
    }

    only("topCard")->forceActiveFocus(Qt::TabFocusReason);
    decideWith(Qt::Key_Right);
    ASSERT_EQ(position(), 1u);
    for (const char* name : {"one.txt", "two.txt"}) {
        makeFile(home / (std::string("Documents/") + name), 10);
        ASSERT_TRUE(model->pile()->add({home / (std::string("Documents/") + name), 10, {}}));
    }
    ASSERT_TRUE(testing::drawsAFrame(window));
    pile->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Down);
    EXPECT_EQ(pile->property("currentIndex").toInt(), 1);
    EXPECT_EQ(focusedItem(), pile->property("currentItem").value<QQuickItem*>());
    key(Qt::Key_Up);
    EXPECT_EQ(pile->property("currentIndex").toInt(), 0);
    key(Qt::Key_Delete);
    ASSERT_TRUE(testing::drawsAFrame(window));
    EXPECT_EQ(position(), 1u);
    EXPECT_EQ(model->pile()->count(), 1);
    EXPECT_TRUE(model->pile()->entries().contains(home / "Documents/two.txt"));

    // Back on the deck, its keys decide again.
    only("topCard")->forceActiveFocus(Qt::TabFocusReason);
    decideWith(Qt::Key_Down);
    EXPECT_EQ(position(), 2u);
}

// Escape on the deck tip's close button leaves the deck, and the focus goes
// to the deck's tile as from the deck itself; on the pile tip's it stays
// there.
TEST_F(SwipeTabTest, EscapeOnATipsCloseButtonLeavesTheFocusOnAControl) {
    const auto closeOf = [](QObject* owner, const char* tip) {
        return owner->findChild<QObject*>(QString::fromUtf8(tip))
            ->property("closeButton")
            .value<QQuickItem*>();
    };
    QQuickItem* pileClose =
        closeOf(window->findChild<QQuickItem*>(QStringLiteral("pilePanel")), "pileTip");
    for (const char* tip : {"keysTip", "pileTip"}) {
        SCOPED_TRACE(tip);
        ASSERT_TRUE(tabTo("deckTile"));
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "topCard"; }, 10'000));
        waitForTheDeck();
        QQuickItem* close =
            tip == std::string("keysTip") ? closeOf(only("swipeView"), tip) : pileClose;
        ASSERT_TRUE(testing::popupOpened(close));
        close->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return review->screen() == "picker"; }, 10'000));
        ASSERT_TRUE(testing::drawsAFrame(window));
        const char* expected = close == pileClose ? "closeTipButton" : "deckTile";
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == expected; }, 10'000)) << focused();
        EXPECT_TRUE(only("focusRing") != nullptr);
    }
}

}  // namespace
}  // namespace tandor
