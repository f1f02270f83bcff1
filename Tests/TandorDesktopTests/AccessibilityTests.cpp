// Every screen and sheet of the main window as a screen reader that starts
// after the application meets it, read through the accessibility interfaces
// the bus bridge reads: every control named in words, every row and card
// exposing its text, every control within reach of Tab.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QMetaEnum>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

#include "Duplicates/DuplicatesModel.hpp"
#include "EveryScreen.hpp"
#include "LayoutFaults.hpp"
#include "MainWindow.hpp"
#include "Pile/PileModel.hpp"
#include "ScreenReader.hpp"
#include "TandorShared/FocusChain.hpp"
#include "TandorShared/SpokenText.hpp"

namespace tandor::accessibility_tests {
namespace {

using testing::setAccessibilityActive;

bool isInteractive(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::MenuItem:
        case QAccessible::PageTab:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Link:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
            return true;
        default:
            return false;
    }
}

QQuickItem* itemOf(const QAccessibleInterface* node) {
    return qobject_cast<QQuickItem*>(node->object());
}

// A list item acts when a press does something: an item delegate.
bool acts(const QAccessibleInterface* node) {
    const QAccessible::Role role = node->role();
    if (role == QAccessible::ListItem) {
        return node->object() != nullptr && node->object()->inherits("QQuickAbstractButton");
    }
    // A field takes words only while it is enabled and not read-only: the
    // field inside a combo box that cannot be typed in is the box's face
    // (Qt 6.4 leaves a disabled item's state enabled, hence the item's own).
    const QQuickItem* item = itemOf(node);
    return isInteractive(role) &&
           !(role == QAccessible::EditableText &&
             (node->state().readOnly || (item != nullptr && !item->isEnabled())));
}

// Words, not glyphs alone: at least one letter or digit.
bool hasWords(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Signs a screen reader reads by their Unicode names ("middle dot", "left
// arrow"), breaking the sentence: the screens give it words instead.
bool readsSigns(const QString& text) {
    static const QString signs = QStringLiteral("\u00B7\u2190\u2191\u2192\u2193\u232B");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return signs.contains(c); });
}

std::string roleName(QAccessible::Role role) {
    return QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
}

// The first drawn text within the item, or within its nearest parents: what a
// person sees of the control or beside it.
QString nearestText(QQuickItem* item) {
    const std::function<QString(QQuickItem*)> within = [&](QQuickItem* node) -> QString {
        if (!node->isVisible()) {
            return {};
        }
        if (testing::layout_faults::isText(node) && hasWords(node->property("text").toString())) {
            return node->property("text").toString().left(60);
        }
        for (QQuickItem* child : node->childItems()) {
            if (const QString found = within(child); !found.isEmpty()) {
                return found;
            }
        }
        return {};
    };
    for (int level = 0; item != nullptr && level < 4; ++level, item = item->parentItem()) {
        if (const QString found = within(item); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

QString describe(const QAccessibleInterface* node) {
    QQuickItem* item = itemOf(node);
    const QObject* object = node->object();
    const QString who = object == nullptr ? QStringLiteral("?")
                        : object->objectName().isEmpty()
                            ? QString::fromLatin1(object->metaObject()->className())
                            : object->objectName();
    return QStringLiteral("%1 %2 \"%3\" near \"%4\"")
        .arg(QString::fromStdString(roleName(node->role())), who, node->text(QAccessible::Name),
             item == nullptr ? QString() : nearestText(item));
}

// What one screen offers a screen reader.
struct Faults {
    QStringList unnamed;
    QStringList glyphOnly;
    QStringList rowsWithoutText;
    QStringList outOfTabsReach;
    QStringList readAsSigns;

    bool empty() const {
        return unnamed.isEmpty() && glyphOnly.isEmpty() && rowsWithoutText.isEmpty() &&
               outOfTabsReach.isEmpty() && readAsSigns.isEmpty();
    }

    QString counts() const {
        return QStringLiteral(
                   "%1 unnamed, %2 glyph-only, %3 rows without text, %4 out of Tab's "
                   "reach, %5 read as signs")
            .arg(unnamed.size())
            .arg(glyphOnly.size())
            .arg(rowsWithoutText.size())
            .arg(outOfTabsReach.size())
            .arg(readAsSigns.size());
    }

    QString list() const {
        QStringList lines;
        const auto add = [&](const char* kind, const QStringList& faults) {
            for (const QString& fault : faults) {
                lines.append(QString::fromLatin1(kind) + fault);
            }
        };
        add("unnamed: ", unnamed);
        add("glyph-only: ", glyphOnly);
        add("row without its text: ", rowsWithoutText);
        add("out of Tab's reach: ", outOfTabsReach);
        add("read as signs: ", readAsSigns);
        return lines.join(QStringLiteral("\n  "));
    }
};

class AccessibleScreens : public testing::EveryScreen {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EveryScreen::SetUp());
        window->resize(1100, 720);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // A screen reader that starts after the application.
        setAccessibilityActive(true);
        ASSERT_TRUE(QAccessible::isActive());
        settle();
    }

    void TearDown() override {
        setAccessibilityActive(false);
        EveryScreen::TearDown();
    }

    void check(const char* screen, const std::function<QStringList()>& /*layout*/) override {
        checkWindow(screen, window);
    }

    void checkWindow(const char* screen, QQuickWindow* shown) {
        EXPECT_TRUE(testing::drawsAFrameWithRowsWhole(shown));
        const Faults faults = faultsOf(shown, scope(shown));
        std::cout << "[ screen   ] " << screen << ": " << faults.counts().toStdString() << '\n';
        EXPECT_TRUE(faults.empty()) << screen << ": " << faults.counts().toStdString() << "\n  "
                                    << faults.list().toStdString();
    }

    // The topmost modal sheet's item while one is open, or the first launch's
    // tour: they keep focus within them and take the screen reader's
    // attention. The window's content otherwise.
    static QQuickItem* scope(QQuickWindow* shown) {
        if (QQuickItem* tour =
                testing::firstVisibleItem(shown->contentItem(), QStringLiteral("onboardingTour"))) {
            return tour;
        }
        QQuickItem* top = nullptr;
        for (QObject* popup : shown->findChildren<QObject*>()) {
            if (!popup->inherits("QQuickPopup") || !popup->property("modal").toBool() ||
                !popup->property("visible").toBool()) {
                continue;
            }
            QQuickItem* item = popup->property("contentItem").value<QQuickItem*>();
            while (item != nullptr && item->parentItem() != nullptr &&
                   !item->parentItem()->inherits("QQuickOverlay")) {
                item = item->parentItem();
            }
            if (item != nullptr && (top == nullptr || item->z() >= top->z())) {
                top = item;
            }
        }
        return top != nullptr ? top : shown->contentItem();
    }

    // The accessible interfaces of visible items within the scope, as the
    // tree from the window gives them.
    static QList<QAccessibleInterface*> exposed(QQuickWindow* shown, QQuickItem* within) {
        QList<QAccessibleInterface*> found;
        const std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (node == nullptr || node->state().invisible) {
                return;
            }
            QQuickItem* item = itemOf(node);
            if (item != nullptr && !item->isVisible()) {
                return;
            }
            if (item != nullptr && (item == within || within->isAncestorOf(item))) {
                found.append(node);
            }
            for (int index = 0; index < node->childCount(); ++index) {
                visit(node->child(index));
            }
        };
        visit(QAccessible::queryAccessibleInterface(shown));
        return found;
    }

    static Faults faultsOf(QQuickWindow* shown, QQuickItem* within) {
        Faults faults;
        const QList<QAccessibleInterface*> nodes = exposed(shown, within);
        QList<QAccessibleInterface*> controls;
        for (QAccessibleInterface* node : nodes) {
            if (readsSigns(node->text(QAccessible::Name)) ||
                readsSigns(node->text(QAccessible::Description))) {
                faults.readAsSigns.append(describe(node));
            }
            if (!acts(node)) {
                continue;
            }
            controls.append(node);
            const QString name = node->text(QAccessible::Name).trimmed();
            if (name.isEmpty()) {
                faults.unnamed.append(describe(node));
            } else if (!hasWords(name)) {
                faults.glyphOnly.append(describe(node));
            }
        }
        faults.rowsWithoutText = rowsWithoutText(within, nodes);
        faults.outOfTabsReach = outOfTabsReach(shown, controls);
        return faults;
    }

    // Each row or card of a list shows texts; at least one of them reaches
    // the screen reader, as the name of the row, of a text in it, or as what
    // a button in it says it acts on.
    static QStringList rowsWithoutText(QQuickItem* within,
                                       const QList<QAccessibleInterface*>& nodes) {
        QStringList faults;
        for (QQuickItem* row : rows(within)) {
            if (const QAccessibleInterface* own = QAccessible::queryAccessibleInterface(row);
                own != nullptr && acts(own) && !row->inherits("QQuickItemDelegate")) {
                continue;  // a control of its own, named or not as a control
            }
            const QStringList shown = texts(row);
            if (shown.isEmpty()) {
                continue;
            }
            QStringList spoken;
            for (const QAccessibleInterface* node : nodes) {
                QQuickItem* item = itemOf(node);
                // What the row holds, or what reads it out whole.
                if (item == nullptr ||
                    (item != row && !row->isAncestorOf(item) && !item->isAncestorOf(row))) {
                    continue;
                }
                if (!acts(node) || node->object()->inherits("QQuickItemDelegate")) {
                    spoken.append(node->text(QAccessible::Name).simplified());
                }
                spoken.append(node->text(QAccessible::Description).simplified());
            }
            // Shown with signs, a text is heard in words.
            const bool heard = std::any_of(shown.begin(), shown.end(), [&](const QString& text) {
                return std::any_of(spoken.begin(), spoken.end(), [&](const QString& words) {
                    return words.contains(text) || words.contains(ui::spokenText(text));
                });
            });
            if (!heard) {
                faults.append(QStringLiteral("%1 showing \"%2\"")
                                  .arg(row->objectName().isEmpty()
                                           ? QString::fromLatin1(row->metaObject()->className())
                                           : row->objectName(),
                                       shown.join(QStringLiteral(" | ")).left(120)));
            }
        }
        return faults;
    }

    // The visible delegates of the lists and repeaters within the item.
    static QList<QQuickItem*> rows(QQuickItem* within) {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible()) {
                return;
            }
            if (item->inherits("QQuickItemView")) {
                QQuickItem* content = item->property("contentItem").value<QQuickItem*>();
                for (QQuickItem* delegate : content->childItems()) {
                    if (delegate->isVisible() && delegate->inherits("QQuickItem") &&
                        QByteArray(delegate->metaObject()->className()) != "QQuickItem") {
                        found.append(delegate);
                    }
                }
            }
            for (QQuickItem* child : item->childItems()) {
                visit(child);
            }
        };
        visit(within);
        for (QObject* repeater : within->window()->findChildren<QObject*>()) {
            auto* parent = qobject_cast<QQuickItem*>(repeater->parent());
            if (!repeater->inherits("QQuickRepeater") || parent == nullptr ||
                !parent->isVisible() || (parent != within && !within->isAncestorOf(parent))) {
                continue;
            }
            const int count = repeater->property("count").toInt();
            for (int index = 0; index < count; ++index) {
                QQuickItem* delegate = nullptr;
                QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, delegate),
                                          Q_ARG(int, index));
                if (delegate != nullptr && delegate->isVisible()) {
                    found.append(delegate);
                }
            }
        }
        // A section of rows exposes its text through its rows.
        found.removeIf([&](QQuickItem* row) {
            return std::any_of(found.begin(), found.end(),
                               [&](QQuickItem* other) { return row->isAncestorOf(other); });
        });
        return found;
    }

    // The texts drawn within the item in words, but for the labels of the
    // controls in it, which name the controls.
    static QStringList texts(QQuickItem* item) {
        QStringList found;
        const std::function<void(QQuickItem*, bool)> visit = [&](QQuickItem* node, bool top) {
            if (!node->isVisible() || (!top && testing::layout_faults::isControl(node) &&
                                       !node->inherits("QQuickItemDelegate"))) {
                return;
            }
            if (testing::layout_faults::isText(node)) {
                const QString text = node->property("text").toString().simplified();
                if (hasWords(text)) {
                    found.append(text);
                }
            }
            for (QQuickItem* child : node->childItems()) {
                visit(child, false);
            }
        };
        visit(item, true);
        return found;
    }

    // The controls that neither Tab nor Shift+Tab ever gives focus to, going
    // round from where focus is until it comes back. A list is one stop, its
    // rows reached with the arrows (a list that is one stop leaves the
    // buttons of its rows to the rows' keys), and so are a group of radio buttons and
    // the strip of page tabs; the menu bar is reached with F10, as in other
    // desktop applications.
    static QStringList outOfTabsReach(QQuickWindow* shown,
                                      const QList<QAccessibleInterface*>& controls) {
        QSet<QQuickItem*> reached;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QQuickItem* first = nullptr;
            for (int press = 0; press < 400; ++press) {
                QTest::keyClick(shown, key);
                QQuickItem* focus = shown->activeFocusItem();
                if (focus == nullptr || (first != nullptr && focus == first)) {
                    break;
                }
                if (first == nullptr) {
                    first = focus;
                }
                reached.insert(focus);
            }
        }
        QStringList faults;
        for (const QAccessibleInterface* node : controls) {
            QQuickItem* item = itemOf(node);
            if (item == nullptr || !item->isEnabled() || item->inherits("QQuickMenuBarItem")) {
                continue;
            }
            QQuickItem* stop = item;
            QQuickItem* list = nullptr;
            for (QQuickItem* view = item->parentItem(); view != nullptr && list == nullptr;
                 view = view->parentItem()) {
                if (view->inherits("QQuickItemView")) {
                    list = view;
                }
            }
            // A row's own button in a list that is one stop is pressed by the
            // row's keys.
            if (list != nullptr && (node->role() == QAccessible::ListItem ||
                                    (list->activeFocusOnTab() && !item->activeFocusOnTab()))) {
                stop = list;
            } else if ((node->role() == QAccessible::RadioButton ||
                        node->role() == QAccessible::PageTab) &&
                       item->parentItem() != nullptr) {
                stop = item->parentItem();
            }
            const bool inReach = std::any_of(reached.begin(), reached.end(), [&](QQuickItem* f) {
                return f == stop || stop->isAncestorOf(f);
            });
            if (!inReach) {
                faults.append(describe(node));
            }
        }
        return faults;
    }
};

TEST_P(AccessibleScreens, NameEveryControlExposeEveryRowAndReachEveryControlByTab) {
    ASSERT_NO_FATAL_FAILURE(walk());
    QTest::keyClick(window, Qt::Key_Escape);
    waitForGone("sheetTour");

    // The pile with an entry, its confirmation, and what the commit says.
    showTab("Suggestions");
    QMetaObject::invokeMethod(object("suggestionList"), "addToPile", Q_ARG(int, 0));
    QQuickItem* pile = waitFor("pilePanel");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testing::itemWithText(pile, QStringLiteral("setup.deb")) != nullptr; }, 5000));
    checkWindow("Pile with an entry", window);
    testing::click(testing::itemWithText(pile, ui::Texts::tr(QStringLiteral("Move to Trash"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return object("commitConfirmation")->property("opened").toBool(); }, 5000));
    checkWindow("Commit confirmation", window);
    // From Cancel, where it opens, to Move to Trash.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !object("commitConfirmation")->property("visible").toBool(); }, 5000));
    // What the commit did is where focus goes once the commit ends, which a
    // screen reader reads out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->activeFocusItem() == object("commitMessage"); }, 10'000));
    QAccessibleInterface* focused =
        QAccessible::queryAccessibleInterface(window->activeFocusItem());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_FALSE(model.pile()->lastCommitMessage().isEmpty());
    EXPECT_EQ(focused->text(QAccessible::Name).toStdString(),
              model.pile()->lastCommitMessage().toStdString());
    checkWindow("Pile after the commit", window);

    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    auto* settingsWindow = window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    settingsWindow->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    checkWindow("Settings", settingsWindow);
    settingsWindow->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleScreens, ::testing::Values("en"));

// The main window once a screen reader starts, on the welcome screen.
class AccessibleWindow : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QSettings().setValue("didFinishOnboarding", true);
        DuplicatesModel::prepare(engine, &duplicates);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        setAccessibilityActive(true);
    }

    void TearDown() override {
        setAccessibilityActive(false);
        MainWindowFixture::TearDown();
    }

    QAccessibleInterface* exposedAs(const char* name) const {
        QQuickItem* item = first(name);
        return item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
    }

    static void press(QAccessibleInterface* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->actionInterface(), nullptr);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    QString focusedName() const {
        return window->activeFocusItem() == nullptr ? QString()
                                                    : window->activeFocusItem()->objectName();
    }

    std::string tab() const {
        return window->findChild<QObject*>(QStringLiteral("contentViewModel"))
            ->property("tab")
            .toString()
            .toStdString();
    }

    // A suggestion, rows, and a deck: a control on each screen, shown from
    // Suggestions in the active window. Call it under ASSERT_NO_FATAL_FAILURE.
    void scanAHomeWithAControlOnEachScreen() {
        testing::writeAgedFile(home / "Library/Caches/com.example.app/blob", 60'000'000, 0);
        for (const char* name : {"a.zip", "b.zip", "c.zip"}) {
            testing::writeAgedFile(home / (std::string("Downloads/") + name), 2'000'000, 60);
        }
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        showTab("Suggestions");
    }

    // After the scan above, the focus on the first control of Suggestions.
    void focusTheFirstControlOfSuggestions() {
        ASSERT_NO_FATAL_FAILURE(scanAHomeWithAControlOnEachScreen());
        ASSERT_TRUE(testing::backgroundWorkDone(window));
        QQuickItem* control = ui::focus_chain::edgeStop(first("content"), true);
        ASSERT_NE(control, nullptr);
        control->forceActiveFocus(Qt::TabFocusReason);
    }

    DuplicatesModel duplicates{model};
};

TEST_F(AccessibleWindow, TheTabsArePageTabsOfAListAndAPressSelectsOne) {
    QAccessibleInterface* suggestions = exposedAs("tab:Suggestions");
    QAccessibleInterface* history = exposedAs("tab:History");
    ASSERT_NE(suggestions, nullptr);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(roleName(suggestions->role()), roleName(QAccessible::PageTab));
    ASSERT_NE(suggestions->parent(), nullptr);
    EXPECT_EQ(roleName(suggestions->parent()->role()), roleName(QAccessible::PageTabList));
    EXPECT_EQ(suggestions->parent()->childCount(), 8);
    EXPECT_TRUE(suggestions->state().selected);
    EXPECT_FALSE(history->state().selected);

    press(history);
    EXPECT_EQ(tab(), "History");
    EXPECT_TRUE(history->state().selected);
    EXPECT_FALSE(suggestions->state().selected);
}

TEST_F(AccessibleWindow, TheSegmentsOfAPickerAreRadioButtonsAndAPressChoosesOne) {
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
    showTab("Smart");
    QAccessibleInterface* picker = exposedAs("smartPanePicker");
    ASSERT_NE(picker, nullptr);
    QList<QAccessibleInterface*> segments;
    for (int index = 0; index < picker->childCount(); ++index) {
        segments.append(picker->child(index));
    }
    ASSERT_EQ(segments.size(), 2);
    for (QAccessibleInterface* segment : segments) {
        EXPECT_EQ(roleName(segment->role()), roleName(QAccessible::RadioButton));
    }
    EXPECT_TRUE(segments[0]->state().checked);
    EXPECT_FALSE(segments[1]->state().checked);

    press(segments[1]);
    EXPECT_EQ(first("smartView")->property("pane").toString().toStdString(), "Apps");
    EXPECT_FALSE(segments[0]->state().checked);
    EXPECT_TRUE(segments[1]->state().checked);
}

TEST_F(AccessibleWindow, APressThroughTheBusPressesTheButton) {
    press(exposedAs("scanHomeButton"));
    EXPECT_NE(model.phaseName().toStdString(), "idle");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

// The dialogs and alerts the window shows around none of the focus: a screen
// reader counts each as one left open behind the window.
QStringList dialogsWithoutTheFocus(QQuickWindow* shown) {
    QStringList found;
    const QQuickItem* focused = shown->activeFocusItem();
    const std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
        QQuickItem* item = node == nullptr ? nullptr : itemOf(node);
        if (node == nullptr || node->state().invisible || (item != nullptr && !item->isVisible())) {
            return;
        }
        if ((node->role() == QAccessible::Dialog || node->role() == QAccessible::AlertMessage) &&
            (item == nullptr || !item->isAncestorOf(focused))) {
            found.append(describe(node));
        }
        for (int index = 0; index < node->childCount(); ++index) {
            visit(node->child(index));
        }
    };
    visit(QAccessible::queryAccessibleInterface(shown));
    return found;
}

TEST_F(AccessibleWindow, AtLaunchNoDialogShowsWithoutTheFocusAndTheTipIsAPanelNamedByItsTitle) {
    QObject* tip = window->findChild<QObject*>(QStringLiteral("pileTip"));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 5000));
    const QStringList unfocused = dialogsWithoutTheFocus(window);
    EXPECT_TRUE(unfocused.isEmpty()) << unfocused.join(QStringLiteral("\n")).toStdString();
    // Read by its title as the focus enters its close button.
    QQuickItem* closeButton = tip->property("closeButton").value<QQuickItem*>();
    ASSERT_NE(closeButton, nullptr);
    const QAccessibleInterface* around =
        QAccessible::queryAccessibleInterface(closeButton)->parent();
    ASSERT_NE(around, nullptr);
    EXPECT_EQ(roleName(around->role()), roleName(QAccessible::Pane));
    EXPECT_EQ(around->text(QAccessible::Name).toStdString(), "Nothing leaves yet");
}

// What a screen reader is told took the focus as an item takes it: the item
// itself, or, as Qt reports it, the nearest object around it that has
// accessibility properties of its own.
QAccessibleInterface* toldInterface(QObject* object) {
    for (; object != nullptr; object = object->parent()) {
        for (const QObject* child : object->children()) {
            if (child->inherits("QQuickAccessibleAttached")) {
                return QAccessible::queryAccessibleInterface(object);
            }
        }
    }
    return nullptr;
}

QString toldFocused(QObject* object) {
    const QAccessibleInterface* told = toldInterface(object);
    return told == nullptr ? QString() : describe(told);
}

TEST_F(AccessibleWindow, AScreenThatReplacesTheFocusedOneTakesTheFocusWithNoPanelReadOnTheWay) {
    ASSERT_NO_FATAL_FAILURE(scanAHomeWithAControlOnEachScreen());
    // From inside each screen on to the next, as far as Swipe.
    QQuickItem* content = first("content");
    first("tab:History")->forceActiveFocus(Qt::TabFocusReason);
    for (int step = 0; step < 5 && !content->isAncestorOf(window->activeFocusItem()); ++step) {
        QTest::keyClick(window, Qt::Key_Tab);
    }
    ASSERT_TRUE(content->isAncestorOf(window->activeFocusItem()));
    QStringList told;
    const QMetaObject::Connection following =
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged,
                         [&] { told.append(toldFocused(window->activeFocusItem())); });
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
    }
    QObject::disconnect(following);
    EXPECT_EQ(tab(), "Swipe");
    // A nameless panel is read whole, stale text and all.
    const QStringList panels =
        told.filter(QRegularExpression(QStringLiteral("^(Pane|Grouping) \\S+ \"\"")));
    EXPECT_TRUE(panels.isEmpty()) << told.join(QStringLiteral("\n")).toStdString();
    EXPECT_GE(told.size(), 3) << told.join(QStringLiteral("\n")).toStdString();
}

// Every screen, reached by Ctrl+PgDn or by Return or Space on its tab, says its
// name as the focus goes into it: the screen area named by the tab, or the
// tab itself, is among what a screen reader is told. From within a screen,
// whose focused control goes with it, a screen reader reads only the last
// item told of, which must name the new screen.
TEST_F(AccessibleWindow, EachTabSwitchByKeysSaysTheScreensName) {
    ASSERT_NO_FATAL_FAILURE(scanAHomeWithAControlOnEachScreen());
    first("tab:Suggestions")->forceActiveFocus(Qt::TabFocusReason);
    QStringList told;
    const QMetaObject::Connection following =
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged,
                         [&] { told.append(toldFocused(window->activeFocusItem())); });
    const auto naming = [](const std::string& title) {
        return QRegularExpression(
            QStringLiteral("^(Pane|PageTab) \\S+ \"%1\"")
                .arg(QRegularExpression::escape(QString::fromStdString(title))));
    };
    const auto saysName = [&](const std::string& title) {
        return !told.filter(naming(title)).isEmpty();
    };
    // From the tab strip, then from within each screen.
    for (int step = 0; step < 8; ++step) {
        told.clear();
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_TRUE(testing::backgroundWorkDone(window));
        EXPECT_TRUE(step == 0 ? saysName(tab())
                              : !told.isEmpty() && naming(tab()).match(told.last()).hasMatch())
            << tab() << "\n"
            << told.join(QStringLiteral("\n")).toStdString();
        // From within a screen the new one is all that is told of: a tab the
        // focus waited on is read out before it.
        EXPECT_TRUE(step == 0 ||
                    told.filter(QRegularExpression(QStringLiteral("^PageTab "))).isEmpty())
            << tab() << "\n"
            << told.join(QStringLiteral("\n")).toStdString();
        // Tab goes on into the screen the focus rests on.
        QQuickItem* screen = window->activeFocusItem();
        if (QQuickItem* firstStop = ui::focus_chain::edgeStop(screen, true);
            step > 0 && firstStop != nullptr && firstStop != screen) {
            QTest::keyClick(window, Qt::Key_Tab);
            EXPECT_EQ(window->activeFocusItem(), firstStop) << tab();
        }
    }
    for (const char* title : {"History", "Categories"}) {
        // Each key on a tab other than the one shown.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            showTab(key == Qt::Key_Return ? "Browse" : "Swipe");
            first((std::string("tab:") + title).c_str())->forceActiveFocus(Qt::TabFocusReason);
            told.clear();
            QTest::keyClick(window, key);
            ASSERT_TRUE(testing::backgroundWorkDone(window));
            EXPECT_EQ(tab(), title);
            EXPECT_TRUE(first("content")->isAncestorOf(window->activeFocusItem())) << key;
            EXPECT_TRUE(saysName(title)) << title << " " << key << "\n"
                                         << told.join(QStringLiteral("\n")).toStdString();
        }
    }
    QObject::disconnect(following);
}

// Ctrl+PgDn onto Categories starts at the screen's start, from the tab strip
// and from within Suggestions alike: on the screen itself, named by its tab,
// or on its first control, never on a control deep in the page.
TEST_F(AccessibleWindow, CtrlPgDnOntoCategoriesLandsAtTheScreensStart) {
    ASSERT_NO_FATAL_FAILURE(scanAHomeWithAControlOnEachScreen());
    QQuickItem* area = first("content");
    for (const bool fromScreen : {false, true}) {
        showTab("Suggestions");
        ASSERT_TRUE(testing::backgroundWorkDone(window));
        QQuickItem* start =
            fromScreen ? ui::focus_chain::edgeStop(area, true) : first("tab:Suggestions");
        ASSERT_NE(start, nullptr);
        start->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(tab(), "Categories");
        ASSERT_TRUE(testing::backgroundWorkDone(window));
        QQuickItem* screen = area->property("item").value<QQuickItem*>();
        ASSERT_NE(screen, nullptr);
        QQuickItem* focused = window->activeFocusItem();
        EXPECT_TRUE(focused == screen || focused == ui::focus_chain::edgeStop(screen, true))
            << fromScreen << ": " << toldFocused(focused).toStdString();
    }
}

// From the toolbar, outside every screen, Ctrl+PgDn onto each tab takes the
// focus to a control of the new screen, or, when it has none, leaves it on
// the screen area named by the tab, and tells of no nameless panel on the
// way: a screen reader reads such a panel whole, without saying which screen
// it is.
TEST_F(AccessibleWindow, CtrlPgDnFromTheToolBarLandsOnAControlOfEachScreen) {
    ASSERT_NO_FATAL_FAILURE(scanAHomeWithAControlOnEachScreen());
    QQuickItem* area = first("content");
    QQuickItem* scanButton = first("scanButton");
    ASSERT_NE(scanButton, nullptr);
    for (int step = 0; step < 8; ++step) {
        scanButton->forceActiveFocus(Qt::TabFocusReason);
        QStringList told;
        const QMetaObject::Connection following =
            QObject::connect(window, &QQuickWindow::activeFocusItemChanged,
                             [&] { told.append(toldFocused(window->activeFocusItem())); });
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_TRUE(testing::backgroundWorkDone(window));
        QObject::disconnect(following);
        QQuickItem* screen = area->property("item").value<QQuickItem*>();
        ASSERT_NE(screen, nullptr);
        QQuickItem* focused = window->activeFocusItem();
        const std::string trail = told.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE((screen->isAncestorOf(focused) && ui::focus_chain::isTabStop(focused)) ||
                    (focused == area && QAccessible::queryAccessibleInterface(area)->text(
                                            QAccessible::Name) == QString::fromStdString(tab())))
            << tab() << ": " << toldFocused(focused).toStdString() << "\n"
            << trail;
        EXPECT_TRUE(
            told.filter(QRegularExpression(QStringLiteral("^(Pane|Grouping) \\S+ \"\""))).isEmpty())
            << tab() << "\n"
            << trail;
    }
}

// From a control within Suggestions, whose screen goes, the focus reaches
// Categories as a change a screen reader tells: the first object told of,
// while the control that goes is still whole, is a panel named Categories,
// which a screen reader reads with the new screen in it, and what follows is
// the same panel, of which it says nothing more. Neither the tab nor a
// nameless panel is told of on the way.
TEST_F(AccessibleWindow, CtrlPgDnFromWithinAScreenTellsOfTheNewScreenAlone) {
    ASSERT_NO_FATAL_FAILURE(focusTheFirstControlOfSuggestions());
    struct Told {
        QString role;
        QString name;
    };
    std::vector<Told> told;
    const QMetaObject::Connection following =
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged, [&] {
            if (const QAccessibleInterface* node = toldInterface(window->activeFocusItem())) {
                told.push_back({QString::fromStdString(roleName(node->role())),
                                node->text(QAccessible::Name)});
            }
        });
    QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(testing::backgroundWorkDone(window));
    QObject::disconnect(following);
    ASSERT_EQ(tab(), "Categories");
    QStringList trail;
    for (const Told& each : told) {
        trail.append(QStringLiteral("%1 \"%2\"").arg(each.role, each.name));
    }
    ASSERT_FALSE(told.empty());
    for (const Told& each : told) {
        EXPECT_EQ(each.role.toStdString() + " " + each.name.toStdString(),
                  roleName(QAccessible::Pane) + " Categories")
            << trail.join(QStringLiteral("\n")).toStdString();
    }
}

// A screen reader says nothing when the object it last spoke of takes the
// focus again, even under another name. Switches by keys a moment apart,
// from within a screen, tell of each new screen on objects that no earlier
// switch told of under another name.
TEST_F(AccessibleWindow, SwitchesAMomentApartTellOfEachScreenOnObjectsNotToldOfBefore) {
    ASSERT_NO_FATAL_FAILURE(focusTheFirstControlOfSuggestions());
    // Each object told of while it lives, by the name it was told with.
    std::map<const QObject*, QString> toldAs;
    const QObject forgetting;
    QStringList renamed;
    const QMetaObject::Connection following =
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged, [&] {
            const QAccessibleInterface* node = toldInterface(window->activeFocusItem());
            if (node == nullptr) {
                return;
            }
            const QObject* object = node->object();
            const QString name = node->text(QAccessible::Name);
            const auto [told, isNew] = toldAs.try_emplace(object, name);
            if (isNew) {
                QObject::connect(object, &QObject::destroyed, &forgetting,
                                 [&toldAs, object] { toldAs.erase(object); });
            } else if (told->second != name) {
                renamed.append(
                    QStringLiteral("\"%1\", told before as \"%2\"").arg(name, told->second));
            }
        });
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_TRUE(testing::backgroundWorkDone(window));
    }
    QObject::disconnect(following);
    EXPECT_EQ(tab(), "Duplicates");
    EXPECT_TRUE(renamed.isEmpty()) << renamed.join(QStringLiteral("\n")).toStdString();
}

// Before a scan every tab shows the one screen that asks for it: each switch
// from there still ends on something named by the new tab, and Tab goes back
// to the screen's button.
TEST_F(AccessibleWindow, BeforeAScanEachTabSwitchFromTheScreenSaysTheNewTabsName) {
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QQuickItem* scanButton = first("scanHomeButton");
    ASSERT_NE(scanButton, nullptr);
    scanButton->forceActiveFocus(Qt::TabFocusReason);
    QStringList told;
    const QMetaObject::Connection following =
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged,
                         [&] { told.append(toldFocused(window->activeFocusItem())); });
    QQuickItem* area = first("content");
    const auto nameOf = [](QQuickItem* item) {
        return QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name);
    };
    for (int step = 0; step < 3; ++step) {
        told.clear();
        QQuickItem* from = window->activeFocusItem();
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
        const QString last = told.isEmpty() ? QString() : told.last();
        EXPECT_TRUE(last.contains(QStringLiteral("\"%1\"").arg(QString::fromStdString(tab()))))
            << tab() << "\n"
            << told.join(QStringLiteral("\n")).toStdString();
        // A screen reader takes two panels of one name and place for one,
        // and says nothing as the focus goes from the one to the other.
        if (from == area) {
            EXPECT_NE(nameOf(area), nameOf(window->activeFocusItem())) << tab();
        }
    }
    QObject::disconnect(following);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), scanButton);
}

// F10 and then Right or Left go from menu to menu of the bar, each read from
// its first item, without the focus passing through the window's content on
// the way, which a screen reader read out, old text and all, before the next
// menu, of which it then read nothing.
TEST_F(AccessibleWindow, TheMenuBarsMenusFollowOneAnotherByTheArrowsWithoutTheContent) {
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QQuickItem* scanButton = first("scanHomeButton");
    ASSERT_NE(scanButton, nullptr);
    scanButton->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == "settingsMenuItem"; }, 10'000));
    QStringList told;
    const QMetaObject::Connection following =
        QObject::connect(window, &QQuickWindow::activeFocusItemChanged, [&] {
            QQuickItem* focused = window->activeFocusItem();
            if (focused != nullptr && first("contentView")->isAncestorOf(focused)) {
                told.append(toldFocused(focused));
            }
        });
    for (const auto& [key, item] :
         {std::pair{Qt::Key_Right, "tutorialMenuItem"}, std::pair{Qt::Key_Left, "settingsMenuItem"},
          std::pair{Qt::Key_Left, "tutorialMenuItem"}}) {
        QTest::keyClick(window, key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == item; }, 10'000))
            << item << ": " << focusedName().toStdString();
    }
    QObject::disconnect(following);
    EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral("\n")).toStdString();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == scanButton; }, 10'000));
}

// Each item a screen reader is told took the focus, with whether its window
// was the active one then: a screen reader hears no other. One at a time.
class HeardFocus {
  public:
    HeardFocus() {
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&HeardFocus::heard);
    }
    ~HeardFocus() {
        QAccessible::installUpdateHandler(previous_);
        current() = nullptr;
    }
    HeardFocus(const HeardFocus&) = delete;
    HeardFocus& operator=(const HeardFocus&) = delete;

    // The object names of the items told of in an active window.
    QStringList heard() const {
        QStringList names;
        for (const Heard& each : heard_) {
            names.append(each.name);
        }
        return names;
    }
    // Those told of while the given window was the active one.
    QStringList heardIn(const QWindow* window) const {
        QStringList names;
        for (const Heard& each : heard_) {
            if (each.window == window) {
                names.append(each.name);
            }
        }
        return names;
    }
    QStringList told() const { return told_; }

  private:
    static HeardFocus*& current() {
        static HeardFocus* focus = nullptr;
        return focus;
    }

    static void heard(QAccessibleEvent* event) {
        HeardFocus* focus = current();
        auto* item = qobject_cast<QQuickItem*>(event->object());
        if (focus == nullptr || item == nullptr || event->type() != QAccessible::Focus) {
            return;
        }
        focus->told_.append(item->objectName());
        if (item->window() != nullptr && item->window() == QGuiApplication::focusWindow()) {
            focus->heard_.append({item->window(), item->objectName()});
        }
    }

    struct Heard {
        const QWindow* window;
        QString name;
    };
    QAccessible::UpdateHandler previous_ = nullptr;
    QList<Heard> heard_;
    QStringList told_;
};

// Opens the Settings window by its keys and waits until it is the active one.
QQuickWindow* openSettings(QQuickWindow* window) {
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    // A window closed before may linger until its deletion.
    QQuickWindow* settings = nullptr;
    const auto shown = [&] {
        for (auto* each : window->findChildren<QQuickWindow*>(QStringLiteral("settingsWindow"))) {
            if (each->isVisible()) {
                settings = each;
            }
        }
        return settings != nullptr;
    };
    if (!QTest::qWaitFor(shown, 10'000) || !QTest::qWaitForWindowExposed(settings)) {
        return nullptr;
    }
    settings->requestActivate();
    return QTest::qWaitForWindowActive(settings) ? settings : nullptr;
}

// Another language chosen in the Settings window: the offer to restart shows
// in the main window once Settings has gone, and takes the focus there, in
// the active window, with the sentence on the pile in what is read of it.
TEST_F(AccessibleWindow, TheRestartOfferFromSettingsIsHeardWithWhatItDoesToThePile) {
    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QPointer<QQuickWindow> settings = openSettings(window);
    ASSERT_NE(settings, nullptr);
    HeardFocus focus;
    QQuickItem* choice = settings->findChild<QQuickItem*>(QStringLiteral("languageChoice"));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->hasActiveFocus());
    // Italiano, past English, which the window shows already.
    QTest::keyClick(settings, Qt::Key_Down);
    QTest::keyClick(settings, Qt::Key_Down);
    QObject* dialog = window->findChild<QObject*>(QStringLiteral("relaunchDialog"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 10'000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings.isNull() || !settings->isVisible(); }, 10'000));
    // What the window manager does once the Settings window has gone.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return focus.heard().contains(QStringLiteral("relaunchLater")); }, 10'000))
        << "told: " << focus.told().join(QStringLiteral(", ")).toStdString();

    QAccessibleInterface* around = QAccessible::queryAccessibleInterface(
        dialog->property("contentItem").value<QQuickItem*>()->parentItem());
    ASSERT_NE(around, nullptr);
    EXPECT_EQ(roleName(around->role()), roleName(QAccessible::Dialog));
    EXPECT_EQ(around->text(QAccessible::Name).toStdString(), "Restart Tandor?");
    EXPECT_THAT(
        around->text(QAccessible::Description).toStdString(),
        ::testing::HasSubstr("Restarting empties the pile; nothing on it is moved to the Trash."));
    QMetaObject::invokeMethod(dialog, "close");
}

// Shown again, the Settings window is told of as it was the first time. Its
// control takes the focus only once the window is the active one: told of the
// control before the window, a screen reader never said the window's name.
TEST_F(AccessibleWindow, TheSettingsWindowOpenedAgainIsToldOfAsTheFirstTime) {
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList openings[2];
    for (QStringList& heard : openings) {
        HeardFocus focus;
        int focusedBeforeTheWindow = 0;
        const auto activated =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* active) {
                if (active != nullptr && active->objectName() == "settingsWindow") {
                    focusedBeforeTheWindow = int(focus.heardIn(active).size());
                }
            });
        QPointer<QQuickWindow> settings = openSettings(window);
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !focus.heardIn(settings).isEmpty(); }, 10'000));
        QObject::disconnect(activated);
        EXPECT_EQ(focusedBeforeTheWindow, 0);
        heard = focus.heardIn(settings);
        QTest::keyClick(settings, Qt::Key_Escape);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return settings.isNull() || !settings->isVisible(); }, 10'000));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    EXPECT_EQ(openings[0], QStringList{QStringLiteral("languageChoice")});
    EXPECT_EQ(openings[1], openings[0]);
}

}  // namespace
}  // namespace tandor::accessibility_tests
