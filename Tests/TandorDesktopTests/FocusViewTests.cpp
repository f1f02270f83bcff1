// Where keyboard focus goes and how it shows, in the main window on a fixture
// home: a list longer than the window scrolls to the focused control, focus
// stays where the user was after a scan and after adding to the pile, and
// every control shows its focus plainly in the light and the dark theme.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Duplicates/DuplicatesModel.hpp"
#include "Duplicates/IdenticalFilesListModel.hpp"
#include "FileSuggestions.hpp"
#include "MainWindow.hpp"
#include "Pile/PileModel.hpp"
#include "QmlSources.hpp"
#include "Results/SuggestionListModel.hpp"
#include "ScreenReader.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorCore/Suggestion.hpp"
#include "TandorShared/FocusChain.hpp"
#include "TestSupport/FileContents.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

constexpr int cardCount = 15;

QQuickItem* ancestorNamed(QQuickItem* item, const char* name) {
    for (; item != nullptr; item = item->parentItem()) {
        if (item->objectName() == QLatin1String(name)) {
            return item;
        }
    }
    return nullptr;
}

QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(item->boundingRect());
}

class FocusTest : public testing::MainWindowFixture {
  protected:
    // Two caches the rules propose, and a report in two places.
    void SetUp() override {
        MainWindowFixture::SetUp();
        testing::writeAgedFile(home / ".cache/viewer/thumbs", 60'000'000, 10);
        testing::writeAgedFile(home / ".npm/_cacache/index", 60'000'000, 10);
        const std::string report(1'500'000, 'r');
        testing::writeFile(home / "Documents/report.pdf", report);
        testing::writeFile(home / "Downloads/report.pdf", report);
    }

    // Call it under ASSERT_NO_FATAL_FAILURE.
    void load() {
        QSettings().setValue("didFinishOnboarding", true);
        DuplicatesModel::prepare(engine, &duplicates);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The list view that holds the suggestion cards, or null.
    QQuickItem* suggestionView() {
        QQuickItem* list = first("suggestionCard");
        while (list != nullptr && !list->inherits("QQuickListView")) {
            list = list->parentItem();
        }
        return list;
    }

    // Call it under ASSERT_NO_FATAL_FAILURE.
    void scan() {
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        settle();
    }

    // More suggestions than the window shows, each of one file of the home.
    // Call it under ASSERT_NO_FATAL_FAILURE.
    void showManySuggestions() {
        ASSERT_NO_FATAL_FAILURE(scan());
        showTab("Suggestions");
        auto* list = window->findChild<SuggestionListModel*>(QStringLiteral("suggestionList"));
        ASSERT_NE(list, nullptr);
        list->setContent(
            testing::fileSuggestions(home / "Old", "Suggestion", StorageCategory::caches,
                                     SafetyLevel::regenerable, cardCount, 3),
            {});
        settle();
    }

    QQuickItem* focused() const { return window->activeFocusItem(); }

    int focusedCard() const {
        QQuickItem* card = ancestorNamed(focused(), "suggestionCard");
        return card == nullptr ? -1 : card->property("index").toInt();
    }

    // Keyboard focus on the control, as Tab gives it.
    void tabTo(QQuickItem* control) {
        ASSERT_NE(control, nullptr);
        control->forceActiveFocus(Qt::TabFocusReason);
        settle();
    }

    void press(Qt::Key key) {
        QTest::keyClick(window, key);
        settle();
    }

    // The pile's list once the first `entries` suggestions are on it.
    void pileOfSuggestions(int entries, QQuickItem*& pile) {
        ASSERT_NO_FATAL_FAILURE(load());
        ASSERT_NO_FATAL_FAILURE(showManySuggestions());
        auto* list = window->findChild<SuggestionListModel*>(QStringLiteral("suggestionList"));
        for (int row = 0; row < entries; ++row) {
            list->addToPile(row);
        }
        settle();
        pile = first("pileEntries");
        ASSERT_NE(pile, nullptr);
    }

    DuplicatesModel duplicates{model};
};

TEST_F(FocusTest, AfterAScanStartedFromTheKeyboardFocusIsOnWhatItFoundThenTheFirstSuggestion) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(tabTo(first("scanHomeButton")));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return focused() != nullptr && focused()->objectName() == "headline"; }, 10'000))
        << (focused() ? focused()->objectName().toStdString() : "nothing");
    // And Tab goes on from there, into the first card, and within it.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedCard(), 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedCard(), 0);
}

TEST_F(FocusTest, TabWalksTheSuggestionsInOrderKeepingTheFocusedOneInView) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(showManySuggestions());
    QQuickItem* list = suggestionView();
    ASSERT_NE(list, nullptr);
    const QRectF viewport = sceneRect(list);
    ASSERT_LT(viewport.height(), cardCount * 40) << "the list must not show every card";

    ASSERT_NO_FATAL_FAILURE(tabTo(ui::focus_chain::edgeStop(list, true)));
    struct Walk {
        Qt::Key key;
        int step;
    };
    for (const Walk walk : {Walk{Qt::Key_Tab, 1}, Walk{Qt::Key_Backtab, -1}}) {
        int card = focusedCard();
        // Each card has its Details and its main button.
        for (int press = 0; press < 2 * cardCount - 1; ++press) {
            this->press(walk.key);
            const int now = focusedCard();
            ASSERT_TRUE(now == card || now == card + walk.step)
                << "from card " << card << " to " << now << " with key " << walk.key;
            card = now;
            EXPECT_TRUE(viewport.contains(sceneRect(focused())))
                << "card " << card << " focused outside the list";
        }
        EXPECT_EQ(card, walk.step > 0 ? cardCount - 1 : 0);
    }
}

TEST_F(FocusTest, AfterCleanFocusSaysSoInTheCardAndTabGoesOnToTheNextCard) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(showManySuggestions());
    // The first card's main button, reached by Tab.
    ASSERT_NO_FATAL_FAILURE(tabTo(ui::focus_chain::edgeStop(first("suggestionCard"), true)));
    while (focusedCard() == 0 && !focused()->inherits("QQuickButton")) {
        press(Qt::Key_Tab);
    }
    press(Qt::Key_Return);
    EXPECT_EQ(focusedCard(), 0);
    EXPECT_NE(ancestorNamed(focused(), "addedLine"), nullptr);
    EXPECT_EQ(focused()->property("text").toString(),
              QStringLiteral("Suggestion 0, 3 bytes, on the pile"));
    QQuickItem* saidOnThePile = ancestorNamed(focused(), "addedLine");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedCard(), 1);
    EXPECT_TRUE(focused()->property("visualFocus").toBool());
    // Taken back, the suggestion is said to be on the pile no more.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(model.pile()->entries().isEmpty());
    EXPECT_EQ(saidOnThePile->property("text").toString(), "");
}

// One item of a suggestion's details put on the pile by keys is told as the
// card's own addition is, by its name and size, and Ctrl+Z takes it back in
// the same words.
TEST_F(FocusTest, AnItemAddedFromTheDetailsIsToldByItsNameAndSize) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(showManySuggestions());
    ASSERT_NO_FATAL_FAILURE(tabTo(ui::focus_chain::edgeStop(first("suggestionCard"), true)));
    press(Qt::Key_Space);
    const auto name = [&] {
        return QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name);
    };
    for (int step = 0; step < 10 && name() != QStringLiteral("Add to pile"); ++step) {
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(name(), QStringLiteral("Add to pile"));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
    press(Qt::Key_Space);
    settle();
    EXPECT_TRUE(model.pile()->entries().contains(home / "Old/file 0"));
    EXPECT_EQ(told.take().join(" / ").toStdString(), "file 0, 3 bytes, on the pile");
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(model.pile()->entries().isEmpty());
    EXPECT_EQ(told.take().join(" / ").toStdString(), "file 0, 3 bytes, off the pile");
}

// A click on a card's main button leaves the list where the user put it,
// though the focus goes on to the next card, past the list's lower edge.
// Details opened by keys read their first line; closed, the focus stays on
// Details.
TEST_F(FocusTest, DetailsOpenedByKeysReadTheirFirstLine) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(showManySuggestions());
    ASSERT_NO_FATAL_FAILURE(tabTo(ui::focus_chain::edgeStop(first("suggestionCard"), true)));
    QQuickItem* details = focused();
    ASSERT_EQ(QAccessible::queryAccessibleInterface(details)->text(QAccessible::Name), "Details");
    press(Qt::Key_Space);
    EXPECT_EQ(focusedCard(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name), "reason");
    tabTo(details);
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), details);
    EXPECT_FALSE(first("suggestionCard")->property("expanded").toBool());
}

TEST_F(FocusTest, AClickOnCleanLeavesTheListWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(showManySuggestions());
    QQuickItem* list = suggestionView();
    ASSERT_NE(list, nullptr);
    const QRectF viewport = sceneRect(list);
    QQuickItem* last = nullptr;
    for (QQuickItem* card : shown("suggestionCard")) {
        if (viewport.contains(sceneRect(card)) &&
            (last == nullptr ||
             card->property("index").toInt() > last->property("index").toInt())) {
            last = card;
        }
    }
    ASSERT_NE(last, nullptr);
    QQuickItem* button = testing::itemWithText(last, last->property("mainButtonText").toString());
    ASSERT_NE(button, nullptr);
    const double before = list->property("contentY").toDouble();
    testing::clickAndSettle(button);
    EXPECT_EQ(list->property("contentY").toDouble(), before);
}

TEST_F(FocusTest, TheRingShowsAfterTheKeyboardAndNotAfterAClick) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(showManySuggestions());
    QQuickItem* ring = window->findChild<QQuickItem*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    QQuickItem* details = ui::focus_chain::edgeStop(first("suggestionCard"), true);
    press(Qt::Key_Tab);
    EXPECT_TRUE(ring->isVisible());
    testing::clickAndSettle(details);
    EXPECT_EQ(focused(), details);
    EXPECT_FALSE(ring->isVisible());
    press(Qt::Key_Tab);
    EXPECT_TRUE(ring->isVisible());
}

// Space or Delete on the pile's focused row takes that entry off, and the
// next entry (the new last, past the end) takes the focus, ringed; a screen
// reader presses a row's ⊗ through its press action.
TEST_F(FocusTest, TakingAnEntryOffThePileFocusesTheNextEntry) {
    QQuickItem* pile = nullptr;
    ASSERT_NO_FATAL_FAILURE(pileOfSuggestions(4, pile));
    ASSERT_NO_FATAL_FAILURE(tabTo(pile));
    const auto current = [&] { return pile->property("currentItem").value<QQuickItem*>(); };
    const auto nameAt = [&](int index) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(pile, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, index));
        return row == nullptr ? QString() : row->property("name").toString();
    };
    const auto focusedRowIs = [&](int index, const QString& name) {
        return QTest::qWaitFor(
            [&] {
                return current() != nullptr && focused() == current() &&
                       pile->property("currentIndex").toInt() == index &&
                       current()->property("name").toString() == name;
            },
            5000);
    };
    auto* ring = window->findChild<QQuickItem*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(focused(), current());
    press(Qt::Key_Down);
    const QString third = nameAt(2);
    press(Qt::Key_Space);
    EXPECT_EQ(model.pile()->count(), 3);
    EXPECT_TRUE(focusedRowIs(1, third));
    settle();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(sceneRect(ring).center(), sceneRect(current()).center());

    press(Qt::Key_Down);
    const QString beforeLast = nameAt(1);
    press(Qt::Key_Down);
    press(Qt::Key_Delete);
    EXPECT_EQ(model.pile()->count(), 2);
    EXPECT_TRUE(focusedRowIs(1, beforeLast));

    QQuickItem* takeOut = current()->findChild<QQuickItem*>(QStringLiteral("takeOutButton"));
    ASSERT_NE(takeOut, nullptr);
    EXPECT_FALSE(takeOut->activeFocusOnTab());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(takeOut);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), "Take it back out");
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(model.pile()->count(), 1);
}

// A take-out by the keys is told once, before the row that takes the focus
// after it, or the list once it is empty: the focus stays in the list, and a
// screen reader reads only what takes it. Moving on tells the rows alone.
TEST_F(FocusTest, TakingAnEntryOffByKeysIsToldWithWhatTakesTheFocus) {
    QQuickItem* pile = nullptr;
    ASSERT_NO_FATAL_FAILURE(pileOfSuggestions(3, pile));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    testing::ToldWords told;
    ASSERT_NO_FATAL_FAILURE(tabTo(pile));
    QStringList rows;
    for (int index = 0; index < 3; ++index) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(pile, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, index));
        ASSERT_NE(row, nullptr);
        rows.append(row->property("name").toString() + ", " + row->property("sizeText").toString());
    }
    const auto off = [&](int row) { return rows[row] + ", off the pile. "; };
    const struct Step {
        Qt::Key pressed;
        QString said;
    } steps[] = {
        {Qt::Key_Space, off(0) + rows[1]},
        {Qt::Key_Down, rows[2]},
        {Qt::Key_Up, rows[1]},
        {Qt::Key_Return, off(1) + rows[2]},
        {Qt::Key_Delete, off(2) + "Add suggestions or single items here."},
    };
    for (const Step& step : steps) {
        told.take();
        press(step.pressed);
        // The list itself may be told on the way to its row.
        const QStringList words = told.take();
        EXPECT_EQ(words.value(words.size() - 1), step.said) << words.join(" / ").toStdString();
        EXPECT_EQ(words.filter(QStringLiteral("off the pile")).size(),
                  step.said.contains(QStringLiteral("off the pile")) ? 1 : 0);
    }
    EXPECT_EQ(model.pile()->count(), 0);
}

// Tab leaves the pile's list in one step, however many entries it holds: the
// list is one stop, its rows reached with the arrows.
TEST_F(FocusTest, TabFromThePilesListReachesMoveToTrashInTheSameStepsWhateverItsLength) {
    QQuickItem* pile = nullptr;
    ASSERT_NO_FATAL_FAILURE(pileOfSuggestions(3, pile));
    const auto stepsToTrash = [&] {
        tabTo(pile);
        int steps = 0;
        while (steps < 20 &&
               focused()->property("text").toString() != QStringLiteral("Move to Trash")) {
            press(Qt::Key_Tab);
            ++steps;
        }
        return steps;
    };
    const int fromShortPile = stepsToTrash();
    EXPECT_LE(fromShortPile, 3);
    std::vector<ReviewPile::Entry> more;
    for (int index = 0; index < 300; ++index) {
        const std::string path = home / ("Old/many/file " + std::to_string(index));
        testing::writeFile(path, "x");
        more.push_back({path, 1, std::nullopt});
    }
    model.pile()->add(std::move(more));
    settle();
    ASSERT_EQ(model.pile()->count(), 303);
    EXPECT_EQ(stepsToTrash(), fromShortPile);
    // And back again.
    press(Qt::Key_Backtab);
    for (int step = 1; step < fromShortPile; ++step) {
        press(Qt::Key_Backtab);
    }
    EXPECT_TRUE(focused() == pile || pile->isAncestorOf(focused()));
}

// The pile's list remembers the entry button that last had the focus and
// would hand it back to that button as Shift+Tab reached the list.
TEST_F(FocusTest, ShiftTabWalksBackOverThePileAndOutOfIt) {
    QQuickItem* pile = nullptr;
    ASSERT_NO_FATAL_FAILURE(pileOfSuggestions(2, pile));
    ASSERT_NO_FATAL_FAILURE(tabTo(pile));
    const auto onTrashButton = [&] {
        return focused()->property("text").toString() == QStringLiteral("Move to Trash");
    };
    // Tab goes from the list through the pile's tip, and Shift+Tab comes back
    // through it.
    std::vector<QQuickItem*> forward{focused()};
    while (forward.size() < 8 && !onTrashButton()) {
        press(Qt::Key_Tab);
        forward.push_back(focused());
    }
    ASSERT_TRUE(onTrashButton());
    for (auto stop = forward.rbegin() + 1; stop != forward.rend() - 1; ++stop) {
        press(Qt::Key_Backtab);
        ASSERT_EQ(focused(), *stop) << "stop " << (forward.rend() - stop - 1);
    }
    // The list, or its current row as Tab entered it.
    press(Qt::Key_Backtab);
    EXPECT_TRUE(focused() == pile || pile->isAncestorOf(focused()));
    EXPECT_EQ(focused()->property("text").toString(), QString());
    press(Qt::Key_Backtab);
    EXPECT_FALSE(pile->isAncestorOf(focused()));
}

// Once the pile is empty, what the commit or an undo said is the panel's last
// stop: Shift+Tab leaves it for the tip's close button and goes on from
// there, as Tab does.
TEST_F(FocusTest, ShiftTabLeavesTheLineUnderAnEmptyPile) {
    QQuickItem* pile = nullptr;
    ASSERT_NO_FATAL_FAILURE(pileOfSuggestions(1, pile));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    settle();
    ASSERT_EQ(model.pile()->count(), 0);
    QQuickItem* line = focused();
    ASSERT_NE(line, nullptr);
    ASSERT_FALSE(line->property("text").toString().isEmpty());
    press(Qt::Key_Backtab);
    EXPECT_NE(focused(), line);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("closeTipButton"));
    press(Qt::Key_Backtab);
    EXPECT_NE(focused()->objectName(), QStringLiteral("closeTipButton"));
}

// A keyboard's Shift+Tab matches several forms at once (Backtab, Shift+Backtab,
// Shift+Tab): a shortcut that lists more than one is reported ambiguous, not
// activated, and must take that as its key too.
TEST(ShortcutKeys, AShortcutListingShiftTabTwiceTakesItsAmbiguousMatch) {
    static const QRegularExpression shortcut(
        QStringLiteral(R"(Shortcut\s*\{[^{}]*sequences:\s*\[([^\]]*)\][^{}]*\})"));
    static const QRegularExpression tabs(QStringLiteral(R"re("[^"]*(Shift\+Tab|Backtab)")re"));
    for (const testing::QmlSource& source : testing::qmlSources()) {
        for (auto found = shortcut.globalMatch(source.text); found.hasNext();) {
            const QRegularExpressionMatch each = found.next();
            qsizetype forms = 0;
            for (auto tab = tabs.globalMatch(each.captured(1)); tab.hasNext(); tab.next()) {
                ++forms;
            }
            if (forms > 1) {
                EXPECT_TRUE(each.captured(0).contains(QStringLiteral("onActivatedAmbiguously")))
                    << source.path.toStdString() << ": " << each.captured(1).toStdString();
            }
        }
    }
}

TEST_F(FocusTest, AListThatIsOneTabStopHasItsCurrentRowRingedAndShiftTabLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(scan());
    showTab("Browse");
    QQuickItem* row = first("folderRow");
    ASSERT_NE(row, nullptr);
    QQuickItem* list = row->parentItem()->parentItem();
    ASSERT_TRUE(list->inherits("QQuickListView"));

    QQuickItem* before = list->nextItemInFocusChain(false);
    ASSERT_NO_FATAL_FAILURE(tabTo(before));
    press(Qt::Key_Tab);
    ASSERT_TRUE(list->isAncestorOf(focused()));
    press(Qt::Key_Down);
    QQuickItem* current = list->property("currentItem").value<QQuickItem*>();
    ASSERT_EQ(focused(), current);
    QQuickItem* ring = first("focusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(sceneRect(ring).center(), sceneRect(current).center());
    // Qt's own chain goes from the row back to its list, which hands focus
    // to the row again.
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), before);
}

// A dark system palette, as a dark desktop theme gives.
QPalette darkPalette() {
    QPalette palette;
    const QColor window(43, 43, 46);
    const QColor text(235, 235, 235);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(55, 55, 58));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Light, QColor(80, 80, 84));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 70));
    palette.setColor(QPalette::Mid, QColor(36, 36, 38));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    return palette;
}

// The screens' controls in the light and the dark theme.
class FocusShows : public FocusTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        FocusTest::SetUp();
        if (GetParam()) {
            QGuiApplication::setPalette(darkPalette());
        }
    }

    void TearDown() override {
        QGuiApplication::setPalette(lightPalette);
        FocusTest::TearDown();
    }

    QImage frame() {
        settle();
        return window->grabWindow();
    }

    // What shows the control's focus: itself, or the current row of a list
    // that is one Tab stop.
    static QQuickItem* ringed(QQuickItem* control) {
        auto* row = control->inherits("QQuickItemView")
                        ? control->property("currentItem").value<QQuickItem*>()
                        : nullptr;
        return row != nullptr ? row : control;
    }

    // The pixels around what shows the control's focus that change when it
    // takes keyboard focus from nowhere, scrolled to beforehand so that only
    // focus changes.
    int changedAround(QQuickItem* control) {
        control->forceActiveFocus(Qt::TabFocusReason);
        control->setFocus(false);
        const QImage before = frame();
        control->forceActiveFocus(Qt::TabFocusReason);
        const QImage after = frame();
        const QRect band =
            sceneRect(ringed(control)).toAlignedRect().adjusted(-4, -4, 4, 4) & before.rect();
        int changed = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor a = before.pixelColor(x, y);
                const QColor b = after.pixelColor(x, y);
                const int difference =
                    std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
                changed += difference >= 48 ? 1 : 0;
            }
        }
        return changed;
    }

    // Each kind of control that shows now, once.
    void expectFocusShown(const char* screen, QSet<QString>& seen) {
        for (QQuickItem* control : ui::focus_chain::tabStops(window->contentItem())) {
            // Told apart by their own type and name and their parent's type.
            const QString kind = QString::fromLatin1(control->metaObject()->className()) + " " +
                                 control->objectName() + " in " +
                                 control->parentItem()->metaObject()->className();
            const QRectF place = sceneRect(ringed(control));
            if (seen.contains(kind) || !QRectF(QPointF(), window->size()).contains(place)) {
                continue;
            }
            seen.insert(kind);
            // Three quarters of a 2-px ring around it: a 1-px outline fails.
            const int needed = int(3 * (place.width() + place.height()));
            EXPECT_GE(changedAround(control), needed)
                << screen << ": " << kind.toStdString() << " \""
                << control->property("text").toString().toStdString() << "\" in the "
                << (GetParam() ? "dark" : "light") << " theme";
        }
    }

    const QPalette lightPalette = QGuiApplication::palette();
};

TEST_P(FocusShows, EveryKindOfControlShowsItsKeyboardFocusPlainly) {
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(window->color().lightnessF() < 0.5, GetParam());
    ASSERT_NO_FATAL_FAILURE(scan());
    press(Qt::Key_Tab);  // the keyboard in use
    QSet<QString> seen;

    showTab("Suggestions");
    auto* suggestions = window->findChild<SuggestionListModel*>(QStringLiteral("suggestionList"));
    ASSERT_NE(suggestions, nullptr);
    suggestions->setExpanded(0, true);
    expectFocusShown("Suggestions", seen);

    showTab("Categories");
    expectFocusShown("Categories", seen);

    showTab("Duplicates");
    duplicates.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() == "ready"; }, 60'000));
    duplicates.identical()->setExpanded(0, true);
    ASSERT_TRUE(testing::openedWhole(window->contentItem(), QStringLiteral("duplicateFile")));
    expectFocusShown("Duplicates", seen);

    // A sheet lies above the window's content, and its controls' rings above it.
    testing::click(first("assistantButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("assistantSheetContent") != nullptr; }, 5000));
    ASSERT_TRUE(testing::popupOpened(first("assistantSheetContent")));
    press(Qt::Key_Tab);  // the keyboard in use again after the click
    expectFocusShown("Assistant sheet", seen);
}

INSTANTIATE_TEST_SUITE_P(Themes, FocusShows, ::testing::Bool());

}  // namespace
}  // namespace tandor
