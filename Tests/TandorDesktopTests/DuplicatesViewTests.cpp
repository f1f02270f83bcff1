#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "DuplicateFakes.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "Duplicates/FileActions.hpp"
#include "Duplicates/IdenticalFilesListModel.hpp"
#include "Duplicates/SimilarPhotosListModel.hpp"
#include "MainWindow.hpp"
#include "PhotoFixture.hpp"
#include "PileCommitWait.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorDuplicates/CancellationError.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

using testing::click;
using testing::itemWithText;

std::vector<std::string> pilePaths(const ScanModel& model) {
    std::vector<std::string> paths;
    for (const auto& entry : model.pile()->entries().entries()) {
        paths.push_back(entry.path);
    }
    return paths;
}

// The main window on a fixture home with three copies of a report and a
// burst of three similar photos, scanned, with the Duplicates tab shown.
class DuplicatesTabTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        const std::string report(1'500'000, 'r');
        for (const char* name :
             {"Documents/report.pdf", "Downloads/report.pdf", "Downloads/report copy.pdf"}) {
            testing::writeFile(home / name, report);
        }
        std::filesystem::create_directories(home / "Pictures");
        for (int shot = 0; shot < 3; ++shot) {
            testing::PhotoSpec spec;
            spec.scene = 11;
            // Above 1 MB: the home scan folds smaller files into their folder.
            spec.width = 3000;
            spec.height = 2250;
            spec.quality = 97;
            spec.variation.noiseSeed = static_cast<std::uint64_t>(shot + 1);
            spec.variation.left = 0.01 * shot;
            spec.exifDate = "2026:05:01 10:00:0" + std::to_string(shot);
            testing::writePhoto(home / ("Pictures/burst " + std::to_string(shot) + ".jpg"), spec);
        }
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    }

    void load(std::optional<DuplicateFinders> finders = std::nullopt) {
        duplicatesModel = finders ? std::make_unique<DuplicatesModel>(model, *finders)
                                  : std::make_unique<DuplicatesModel>(model);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
    }

    // The group eases open: its copies can be clicked once they show whole.
    void waitForTheGroupToOpen() const {
        ASSERT_TRUE(testing::openedWhole(window->contentItem(), QStringLiteral("duplicateFile")));
    }

    QQuickItem* withText(const char* text) const {
        return itemWithText(window->contentItem(), QString::fromUtf8(text));
    }

    QString notice() const {
        QQuickItem* item = first("duplicatesNotice");
        return item == nullptr ? QString() : item->property("text").toString();
    }

    void findDuplicates(DuplicatesModel& duplicates) {
        click(first("findDuplicatesButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() == "ready"; }, 60'000))
            << duplicates.phaseText().toStdString();
        settle();
    }

    // Loads the window with these finders (else the real ones) and runs a
    // search on the Duplicates tab to its end.
    void loadAndFind(std::optional<DuplicateFinders> finders = std::nullopt) {
        load(std::move(finders));
        showTab("Duplicates");
        findDuplicates(*duplicatesModel);
    }
};

TEST_F(DuplicatesTabTest, FindsCopiesPilesThemAndKeepsOneAlways) {
    load();
    DuplicatesModel& duplicates = *duplicatesModel;
    showTab("Duplicates");
    ASSERT_NE(withText("Find identical files and similar photos"), nullptr);
    findDuplicates(duplicates);
    ASSERT_EQ(shown("duplicateGroupRow").size(), 1);
    EXPECT_NE(withText("1 group · 3 MB in extra copies"), nullptr);
    EXPECT_TRUE(shown("staleNote").isEmpty());

    // Open the group: the kept copy is marked and has no pile button.
    click(withText("report.pdf"));
    ASSERT_NO_FATAL_FAILURE(waitForTheGroupToOpen());
    ASSERT_EQ(shown("duplicateFile").size(), 3);
    EXPECT_EQ(shown("keepMark").size(), 1);
    ASSERT_EQ(shown("togglePile").size(), 2);
    ASSERT_EQ(shown("fileMenuButton").size(), 3);
    // By the keys the kept copy is reached only at its menu button, which
    // says that it is the one kept.
    const QList<QQuickItem*> menuButtons = shown("fileMenuButton");
    EXPECT_EQ(std::count_if(menuButtons.begin(), menuButtons.end(),
                            [](QQuickItem* button) {
                                return QAccessible::queryAccessibleInterface(button)
                                    ->text(QAccessible::Description)
                                    .startsWith(QStringLiteral("Keep, "));
                            }),
              1);

    const auto& group = duplicates.search().groups().front();
    const std::string kept = group.keeperPath();
    const std::string second = group.files()[1].path;
    click(shown("togglePile")[0]);
    settle();
    EXPECT_THAT(pilePaths(model), ::testing::ElementsAre(second));

    // With the kept copy's folder on the pile (put there from another tab),
    // the last copy left is refused; the refusal survives the mode switch
    // and a new search clears it.
    const std::string keptFolder = kept.substr(0, kept.rfind('/'));
    ASSERT_TRUE(model.pile()->add({keptFolder, 1, std::nullopt}));
    click(shown("togglePile")[1]);
    settle();
    EXPECT_THAT(notice().toStdString(), ::testing::StartsWith("That would move every copy of"));
    EXPECT_EQ(model.pile()->entries().count(), 2u);
    click(withText("Similar photos"));
    settle();
    EXPECT_THAT(notice().toStdString(), ::testing::StartsWith("That would move every copy of"));
    click(first("searchAgainButton"));
    EXPECT_EQ(notice(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() == "ready"; }, 60'000));
    settle();
    EXPECT_EQ(first("identicalFilesList"), nullptr) << "the mode stays on similar photos";
    click(withText("Identical files"));
    settle();

    // The group is still open: its open state belongs to the group. Keep the
    // copy on the pile instead: it leaves the pile and is kept.
    ASSERT_EQ(shown("fileMenuButton").size(), 3);
    click(shown("fileMenuButton")[1]);
    click(menuEntry("keepThisCopy"));
    settle();
    EXPECT_EQ(duplicates.search().groups().front().keeperPath(), second);
    EXPECT_THAT(pilePaths(model), ::testing::ElementsAre(keptFolder));
    EXPECT_EQ(shown("keepMark").size(), 1);
}

// The window's header gives one figure with the results: what the list
// shown could free, as the list's own header says it.
TEST_F(DuplicatesTabTest, TheHeaderGivesTheFigureOfTheListShown) {
    loadAndFind();
    const auto headerFigure = [&] {
        QQuickItem* compact = first("compactFigure");
        QQuickItem* full = first("headline");
        return compact != nullptr ? compact->property("text").toString()
               : full != nullptr  ? full->property("value").toString()
                                  : QString();
    };
    const std::pair<const char*, const char*> modes[] = {{"Similar photos", "similarHeader"},
                                                         {"Identical files", "identicalHeader"}};
    for (const auto& [mode, header] : modes) {
        click(withText(mode));
        settle();
        ASSERT_NE(first(header), nullptr) << mode;
        const QString figure = headerFigure();
        EXPECT_THAT(first(header)->property("text").toString().toStdString(),
                    ::testing::HasSubstr(" · " + figure.toStdString() + " "))
            << mode;
    }
}

TEST_F(DuplicatesTabTest, PhotoTilesGoOntoThePileAndOffWithAClick) {
    loadAndFind();
    DuplicatesModel& duplicates = *duplicatesModel;
    click(withText("Similar photos"));
    settle();
    ASSERT_EQ(shown("similarGroupRow").size(), 1)
        << duplicates.search().photoGroups().size() << " groups; "
        << duplicates.footnotes().join(' ').toStdString();
    // A tile is looked up each time: the strip may lay its tiles out anew.
    const auto tile = [&](int index) { return shown("photoPicture").value(index); };
    ASSERT_EQ(shown("photoPicture").size(), 3);
    EXPECT_EQ(shown("bestBadge").size(), 1);

    click(tile(0));
    settle();
    EXPECT_THAT(notice().toStdString(), ::testing::StartsWith("That is the shot Tandor keeps."));
    click(tile(1));
    settle();
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(model.pile()->entries().count(), 1u);
    EXPECT_EQ(shown("pileBadge").size(), 1);
    click(tile(1));
    settle();
    EXPECT_TRUE(model.pile()->entries().isEmpty());

    click(tile(2), Qt::RightButton);
    click(menuEntry("keepAsBest"));
    settle();
    const auto& group = duplicates.search().photoGroups().front();
    EXPECT_EQ(group.bestPath(), group.photos()[2].path);
    EXPECT_EQ(group.bestReason(), "You chose this shot");
}

// A tile is a button to the keyboard and to a screen reader as well: Space
// and a press through the accessibility interface do what a click does, the
// menu key opens its menu, and a refusal takes focus so that it is read out.
TEST_F(DuplicatesTabTest, PhotoTilesAnswerTheKeyboardAndAScreenReader) {
    loadAndFind();
    DuplicatesModel& duplicates = *duplicatesModel;
    click(withText("Similar photos"));
    settle();
    const auto tile = [&](int index) { return shown("photoTile").value(index); };
    ASSERT_EQ(shown("photoTile").size(), 3);
    const auto accessible = [&](int index) {
        return QAccessible::queryAccessibleInterface(tile(index));
    };
    const auto press = [&](int index) {
        ASSERT_NE(accessible(index)->actionInterface(), nullptr);
        accessible(index)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
    };

    EXPECT_EQ(accessible(1)->text(QAccessible::Description), "Add to pile");
    ASSERT_NO_FATAL_FAILURE(press(1));
    EXPECT_EQ(model.pile()->entries().count(), 1u);
    EXPECT_EQ(accessible(1)->text(QAccessible::Description), "Take it back out of the pile");
    tile(1)->forceActiveFocus();
    const QString name = tile(1)->property("modelData").toMap().value("name").toString();
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_TRUE(model.pile()->entries().isEmpty());
    // By the keys the change is read out, where the focus goes in the group.
    const QString read =
        QAccessible::queryAccessibleInterface(window->activeFocusItem())->text(QAccessible::Name);
    EXPECT_TRUE(read.startsWith(name + ", ") && read.endsWith(", off the pile"))
        << read.toStdString();

    ASSERT_NO_FATAL_FAILURE(press(0));
    EXPECT_THAT(notice().toStdString(), ::testing::StartsWith("That is the shot Tandor keeps."));
    EXPECT_EQ(window->activeFocusItem(), first("duplicatesNotice"));

    tile(2)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Menu);
    click(menuEntry("keepAsBest"));
    settle();
    const auto& group = duplicates.search().photoGroups().front();
    EXPECT_EQ(group.bestPath(), group.photos()[2].path);

    // "Add others" turns itself off as it acts; by the keys, what it did is
    // read all the same.
    first("addOthers")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    const QString others =
        QAccessible::queryAccessibleInterface(window->activeFocusItem())->text(QAccessible::Name);
    EXPECT_TRUE(others.startsWith("2 photos, ") && others.endsWith(", on the pile"))
        << others.toStdString();
}

TEST_F(DuplicatesTabTest, StopReturnsToTheStartCard) {
    std::atomic<bool> searching = false;
    load(DuplicateFinders{[&](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&,
                              std::stop_token stop) -> DuplicateReport {
                              searching = true;
                              while (true) {
                                  CancellationError::checkCancellation(stop);
                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              }
                          },
                          testing::noSimilarPhotos});
    DuplicatesModel& duplicates = *duplicatesModel;
    showTab("Duplicates");
    click(first("findDuplicatesButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searching.load(); }, 5'000));
    settle();
    // The progress takes the focus the pressed button left behind.
    ASSERT_NE(first("duplicatesProgress"), nullptr);
    EXPECT_EQ(window->activeFocusItem(), first("duplicatesProgress"));
    click(first("stopSearchButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("findDuplicatesButton") != nullptr; }, 5'000));
    EXPECT_EQ(duplicates.phaseName(), "idle");
}

TEST_F(DuplicatesTabTest, TabGoesFromAGroupsHeaderToItsAddCopiesAndBack) {
    loadAndFind();
    QQuickItem* addCopies = first("addCopies");
    ASSERT_NE(addCopies, nullptr);
    QQuickItem* header = first("disclosureHeader");
    ASSERT_NE(header, nullptr);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    header->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), addCopies);
    QTest::keyClick(window, Qt::Key_Backtab);
    EXPECT_EQ(window->activeFocusItem(), header);
}

// What a screen reader reads as the focus moves: the focused item's name.
QString focusedName(QQuickWindow* window) {
    QQuickItem* focused = window->activeFocusItem();
    QAccessibleInterface* node =
        focused == nullptr ? nullptr : QAccessible::queryAccessibleInterface(focused);
    return node == nullptr ? QString() : node->text(QAccessible::Name);
}

// A copy's ⋯ menu opened by the keys has its first item focused, in a list
// named by the copy's path, so that a screen reader says which copy and what
// it can do; the kept copy has no "Keep this copy instead". Escape gives the
// focus back to the button.
// A copy shows where it lies from the home folder, "~/...", as the rest of the
// window does, on its row and as the name of its menu, which opened by the
// keys (its button's, or the menu key of a right click) starts on its first
// item.
TEST_F(DuplicatesTabTest, ACopyShowsItsPathFromHomeAndItsMenuOpenedByTheKeysReadsIt) {
    loadAndFind();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    click(withText("report.pdf"));
    ASSERT_NO_FATAL_FAILURE(waitForTheGroupToOpen());
    const auto& group = duplicatesModel->search().groups().front();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int copy;
        // The copy's button that has the focus.
        const char* from;
        const char* firstItem;
    };
    for (const auto& [key, modifiers, copy, from, firstItem] :
         {Case{Qt::Key_Space, {}, 0, "fileMenuButton", "showCopyInFileManager"},
          Case{Qt::Key_Return, {}, 1, "fileMenuButton", "keepThisCopy"},
          Case{Qt::Key_Menu, {}, 0, "fileMenuButton", "showCopyInFileManager"},
          Case{Qt::Key_Menu, {}, 2, "togglePile", "keepThisCopy"},
          Case{Qt::Key_F10, Qt::ShiftModifier, 1, "togglePile", "keepThisCopy"}}) {
        SCOPED_TRACE(std::to_string(key) + " on " + from);
        QQuickItem* focus =
            shown("duplicateFile").value(copy)->findChild<QQuickItem*>(QString::fromUtf8(from));
        ASSERT_NE(focus, nullptr);
        focus->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, key, modifiers);
        QObject* menu = window->findChild<QObject*>(QStringLiteral("copyMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
        const std::string& copyPath = group.files()[std::size_t(copy)].path;
        const QString path = QString::fromStdString("~" + copyPath.substr(home.path().size()));
        EXPECT_NE(itemWithText(shown("duplicateFile").value(copy), path), nullptr) << copyPath;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window->activeFocusItem()->objectName() == firstItem; }, 5000))
            << copy << ": " << window->activeFocusItem()->objectName().toStdString();
        QString list;
        for (QQuickItem* around = window->activeFocusItem(); around != nullptr && list.isNull();
             around = around->parentItem()) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(around);
            if (node != nullptr && node->role() == QAccessible::List) {
                list = node->text(QAccessible::Name);
            }
        }
        EXPECT_EQ(list.toStdString(), path.toStdString());
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000));
        // Back on the button, not on the screen, which a screen reader would
        // read whole.
        EXPECT_EQ(window->activeFocusItem(), shown("fileMenuButton").value(copy));
    }
}

// Escape from a copy's menu gives the focus back to its button, which is all
// that is told: the menu lies outside the screen, and the screen's name was
// read anew as the focus came back into it. So does Escape from a photo's
// menu opened by the Menu key, where the photo's group was read again.
TEST_F(DuplicatesTabTest, EscapeFromAMenuTellsTheControlThatOpenedItAlone) {
    loadAndFind();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    const auto escapeFrom = [&](QQuickItem* opener, Qt::Key key, const char* menuName) {
        ASSERT_NE(opener, nullptr) << menuName;
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, key);
        QObject* menu = window->findChild<QObject*>(QString::fromUtf8(menuName));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
        testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000));
        settle();
        EXPECT_EQ(window->activeFocusItem(), opener) << menuName;
        EXPECT_EQ(
            spoken.take().join(" / ").toStdString(),
            QAccessible::queryAccessibleInterface(opener)->text(QAccessible::Name).toStdString())
            << menuName;
    };

    click(withText("report.pdf"));
    ASSERT_NO_FATAL_FAILURE(waitForTheGroupToOpen());
    ASSERT_NO_FATAL_FAILURE(
        escapeFrom(shown("fileMenuButton").value(1), Qt::Key_Space, "copyMenu"));
    click(withText("Similar photos"));
    settle();
    ASSERT_NO_FATAL_FAILURE(escapeFrom(shown("photoTile").value(1), Qt::Key_Menu, "photoMenu"));
}

// A second Space must not act on a group the user did not hear about: the
// focus stays in the group, which says what went on or off the pile, by its
// button, a copy's button or Undo.
TEST_F(DuplicatesTabTest, AGroupsPileKeysKeepTheFocusInTheGroupAndReadWhatChanged) {
    loadAndFind();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QQuickItem* group = first("duplicateGroupRow");
    QQuickItem* addCopies = first("addCopies");
    ASSERT_NE(addCopies, nullptr);
    const auto inGroup = [&] { return group->isAncestorOf(window->activeFocusItem()); };
    const auto read = [&] { return focusedName(window).toStdString(); };

    addCopies->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(model.pile()->entries().count(), 2u);
    EXPECT_TRUE(inGroup());
    EXPECT_THAT(read(), ::testing::StartsWith("report.pdf, 2 copies, "));
    EXPECT_THAT(read(), ::testing::EndsWith(", on the pile"));
    EXPECT_EQ(addCopies->property("text").toString(), "Take them back out");

    QTest::keyClick(window, Qt::Key_Backtab);
    EXPECT_EQ(window->activeFocusItem(), addCopies);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_TRUE(model.pile()->entries().isEmpty());
    EXPECT_TRUE(inGroup());
    EXPECT_THAT(read(), ::testing::EndsWith(", off the pile"));

    // One copy by its own button, then Undo.
    QTest::keyClick(window, Qt::Key_Backtab);
    QTest::keyClick(window, Qt::Key_Backtab);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(waitForTheGroupToOpen());
    QQuickItem* copyButton = shown("togglePile").value(0);
    ASSERT_NE(copyButton, nullptr);
    copyButton->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(model.pile()->entries().count(), 1u);
    EXPECT_THAT(read(), ::testing::StartsWith("report.pdf, 1 copy, "));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(model.pile()->entries().isEmpty());
    EXPECT_TRUE(inGroup());
    EXPECT_THAT(read(), ::testing::StartsWith("report.pdf, 1 copy, "));
    EXPECT_THAT(read(), ::testing::EndsWith(", off the pile"));
}

// "Add all extra copies to pile" is told once, as a group's "Add copies" is,
// and Ctrl+Z takes each addition back in the words it was told in, an
// earlier one too, from the pile's line where the group's own does not say it.
TEST_F(DuplicatesTabTest, EveryAdditionIsToldOnceAndCtrlZTakesItBackInTheSameWords) {
    DuplicateFinders finders = DuplicateFinders::standard();
    finders.photos = testing::noSimilarPhotos;
    loadAndFind(finders);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    testing::ToldWords told;
    const std::string notes = home / "Music/notes.txt";
    testing::writeFile(notes, "notes");
    const struct Step {
        const char* control;
        Qt::Key pressed;
        Qt::KeyboardModifiers modifiers;
        QString said;
    } steps[] = {
        {"addAllExtraCopies", Qt::Key_Space, {}, "Identical files, 2 copies, 3 MB, on the pile"},
        {nullptr, Qt::Key_Z, Qt::ControlModifier, "Identical files, 2 copies, 3 MB, off the pile"},
        {"addCopies", Qt::Key_Space, {}, "report.pdf, 2 copies, 3 MB, on the pile"},
        {"notes", Qt::Key_Z, Qt::ControlModifier, "notes.txt, 5 bytes, off the pile"},
        {nullptr, Qt::Key_Z, Qt::ControlModifier, "report.pdf, 2 copies, 3 MB, off the pile"},
    };
    for (const Step& step : steps) {
        // Another tab's addition, with the focus outside the group.
        const std::string_view control = step.control != nullptr ? step.control : "";
        if (control == "notes") {
            ASSERT_TRUE(model.pile()->add({notes, 5, std::nullopt}));
            first("addAllExtraCopies")->forceActiveFocus(Qt::TabFocusReason);
        } else if (!control.empty()) {
            first(step.control)->forceActiveFocus(Qt::TabFocusReason);
        }
        settle();
        told.take();
        QTest::keyClick(window, step.pressed, step.modifiers);
        settle();
        const QStringList words = told.take();
        EXPECT_EQ(words.count(step.said), 1)
            << step.said.toStdString() << "\n  told: " << words.join(" / ").toStdString();
    }
    EXPECT_TRUE(model.pile()->entries().isEmpty());
    // Taken back, the copies are said to be on the pile no more.
    EXPECT_EQ(first("addedAllLine"), nullptr);
}

// The similar photos' additions are told as the copies' are, and Ctrl+Z
// takes each back in its own words.
TEST_F(DuplicatesTabTest, EveryPhotoAdditionIsToldOnceAndCtrlZTakesItBackInTheSameWords) {
    loadAndFind();
    click(withText("Similar photos"));
    settle();
    ASSERT_EQ(shown("similarGroupRow").size(), 1);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    testing::setAccessibilityActive(true);
    const auto inactive = qScopeGuard([] { testing::setAccessibilityActive(false); });
    testing::ToldWords told;
    const auto pressed = [&](const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        if (control != nullptr) {
            first(control)->forceActiveFocus(Qt::TabFocusReason);
        }
        settle();
        told.take();
        QTest::keyClick(window, key, modifiers);
        settle();
        return told.take();
    };
    for (const auto& [control, name] : {std::pair{"addAllButBest", "Similar photos, 2 photos, "},
                                        std::pair{"addOthers", "2 photos, "}}) {
        const QStringList added = pressed(control, Qt::Key_Space, {});
        const QStringList addition = added.filter(QRegularExpression(
            QStringLiteral("^%1[^,]+, on the pile$").arg(QRegularExpression::escape(name))));
        ASSERT_EQ(addition.size(), 1) << control << ": " << added.join(" / ").toStdString();
        QString undone = addition.front();
        undone.replace(QStringLiteral(", on the pile"), QStringLiteral(", off the pile"));
        const QStringList takenBack = pressed(nullptr, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(takenBack.count(undone), 1)
            << control << ": " << takenBack.join(" / ").toStdString();
        EXPECT_TRUE(model.pile()->entries().isEmpty()) << control;
        // Taken back, the shots are said to be on the pile no more.
        EXPECT_EQ(first("addedAllLine"), nullptr) << control;
    }
}

// What a search found is read as the results show, after each search, and
// when the picker switches to the other list, an empty one too: the focus
// goes to the line that says it.
TEST_F(DuplicatesTabTest, WhatASearchFoundIsReadAfterEverySearchAndEverySwitchOfList) {
    DuplicateFinders finders = DuplicateFinders::standard();
    finders.photos = testing::noSimilarPhotos;
    load(finders);
    showTab("Duplicates");
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    testing::setAccessibilityActive(true);
    testing::ToldWords told;
    // Nothing nameless on the way: a screen reader reads an unnamed panel
    // whole.
    QStringList allTold;
    const auto lastTold = [&] {
        settle();
        const QStringList words = told.take();
        allTold += words;
        return words.isEmpty() ? std::string() : words.last().toStdString();
    };
    const std::string found = "1 group, 3 MB in extra copies";

    for (const char* button : {"findDuplicatesButton", "searchAgainButton"}) {
        first(button)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return duplicatesModel->phaseName() == "ready"; }, 60'000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return lastTold() == found; }, 5'000)) << button;
    }
    const auto choose = [&](const char* list) {
        QQuickItem* picker = first("duplicatesModePicker");
        ASSERT_NE(picker, nullptr);
        for (QQuickItem* segment : picker->childItems()) {
            if (segment->property("text").toString() == QString::fromUtf8(list)) {
                segment->forceActiveFocus(Qt::TabFocusReason);
            }
        }
        told.take();
        QTest::keyClick(window, Qt::Key_Space);
    };
    choose("Similar photos");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastTold() == "No similar photos found."; }, 5'000));
    choose("Identical files");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastTold() == found; }, 5'000));
    EXPECT_FALSE(allTold.contains(QString())) << allTold.join(QStringLiteral(" / ")).toStdString();
    testing::setAccessibilityActive(false);
}

// A commit made while another tab is shown: the moved copies are gone when
// the Duplicates tab comes back, and a new scan marks the results stale.
TEST_F(DuplicatesTabTest, CopiesMovedFromAnotherTabAreGoneOnReturn) {
    loadAndFind();
    click(withText("Add all extra copies to pile"));
    settle();
    EXPECT_EQ(model.pile()->entries().count(), 2u);
    EXPECT_NE(withText("Take them back out"), nullptr);

    showTab("Suggestions");
    testing::commitPile(model);
    settle();
    showTab("Duplicates");
    EXPECT_TRUE(shown("duplicateGroupRow").isEmpty());
    EXPECT_NE(withText("No identical files found."), nullptr);

    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    showTab("Duplicates");
    EXPECT_EQ(shown("staleNote").size(), 1);
}

// "Show in File Manager" and "Open" hand the right file to the file actions;
// the recorders stand where the file manager and the viewer would start.
TEST_F(DuplicatesTabTest, MenusHandTheChosenFileToTheFileActions) {
    load();
    DuplicatesModel& duplicates = *duplicatesModel;
    std::vector<std::string> revealed;
    std::vector<std::string> opened;
    const FileActions recorders{[&](const std::string& path) { revealed.push_back(path); },
                                [&](const std::string& path) { opened.push_back(path); }};
    duplicates.identical()->setFileActions(recorders);
    duplicates.similar()->setFileActions(recorders);
    showTab("Duplicates");
    findDuplicates(duplicates);

    click(withText("report.pdf"));
    ASSERT_NO_FATAL_FAILURE(waitForTheGroupToOpen());
    ASSERT_EQ(shown("fileMenuButton").size(), 3);
    click(shown("fileMenuButton")[2]);
    click(menuEntry("showCopyInFileManager"));
    settle();
    EXPECT_THAT(revealed,
                ::testing::ElementsAre(duplicates.search().groups().front().files()[2].path));

    click(withText("Similar photos"));
    settle();
    ASSERT_EQ(shown("photoPicture").size(), 3);
    const auto& photos = duplicates.search().photoGroups().front().photos();
    click(shown("photoPicture")[1], Qt::RightButton);
    click(menuEntry("openPhoto"));
    settle();
    click(shown("photoPicture")[2], Qt::RightButton);
    click(menuEntry("showPhotoInFileManager"));
    settle();
    EXPECT_THAT(opened, ::testing::ElementsAre(photos[1].path));
    EXPECT_THAT(revealed, ::testing::ElementsAre(::testing::_, photos[2].path));
    EXPECT_TRUE(model.pile()->entries().isEmpty()) << "a menu click is no tile click";
}

// "Add others" puts every photo but the best shot on the pile, and never the
// last one that stays: with the best shot already on the pile from another
// tab, one of the others stays.
TEST_F(DuplicatesTabTest, AddOthersLeavesOnePhotoAlways) {
    loadAndFind();
    DuplicatesModel& duplicates = *duplicatesModel;
    click(withText("Similar photos"));
    settle();
    const auto group = duplicates.search().photoGroups().front();
    ASSERT_EQ(group.photos().size(), 3u);

    struct Case {
        const char* name;
        bool bestShotOnPile;
        std::size_t othersOnPile;
    };
    for (const Case& c :
         {Case{"an empty pile", false, 2}, Case{"the best shot on the pile", true, 1}}) {
        model.pile()->change([](ReviewPile& pile) { pile.clear(); });
        if (c.bestShotOnPile) {
            ASSERT_TRUE(model.pile()->add({group.bestPath(), 1, std::nullopt}));
        }
        settle();
        click(first("addOthers"));
        settle();
        const auto others = group.others();
        const auto onPile =
            std::count_if(others.begin(), others.end(), [&](const SimilarPhoto& photo) {
                return model.pile()->entries().contains(photo.path);
            });
        EXPECT_EQ(static_cast<std::size_t>(onPile), c.othersOnPile) << c.name;
        EXPECT_EQ(model.pile()->entries().contains(group.bestPath()), c.bestShotOnPile) << c.name;
        EXPECT_EQ(shown("pileBadge").size(), model.pile()->entries().count()) << c.name;
    }
}

// A copy that shares part of its space with a clone says so on its size, and
// the clone groups get their note under the list.
TEST_F(DuplicatesTabTest, TheCloneHelpShows) {
    const std::string documents = home / "Documents";
    loadAndFind(DuplicateFinders{
        [&](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&, std::stop_token) {
            const auto copy = [&](const char* name, std::int64_t privateSize) {
                return DuplicateFile{
                    documents + "/" + name, 2'000'000, std::nullopt,
                    CloneInfo{static_cast<std::uint64_t>(privateSize), privateSize}};
            };
            return DuplicateReport(
                {DuplicateGroup("shared", 2'000'000,
                                {copy("a.mov", 1'500'000), copy("b.mov", 600'000)}, {})},
                {DuplicateGroup("clones", 3'000'000,
                                {{documents + "/c.mov", 3'000'000, std::nullopt, CloneInfo{7, 0}},
                                 {documents + "/d.mov", 3'000'000, std::nullopt, CloneInfo{7, 0}}},
                                {})},
                4, 0, {}, 0);
        },
        testing::noSimilarPhotos});
    EXPECT_NE(withText("1 more group is a copy-on-write clone: it already shares its space, so "
                       "there is nothing to gain."),
              nullptr);

    click(withText("a.mov"));
    ASSERT_NO_FATAL_FAILURE(waitForTheGroupToOpen());
    // The copy's own size, not the group's total of the same figure.
    QQuickItem* size = nullptr;
    for (QQuickItem* copy : shown("duplicateFile")) {
        size = size != nullptr ? size : itemWithText(copy, QStringLiteral("600 KB"));
    }
    ASSERT_NE(size, nullptr);
    const QPointF center = size->mapToScene(QPointF(size->width() / 2, size->height() / 2));
    QTest::mouseMove(window, center.toPoint());
    const QString help =
        QStringLiteral("Partly shared with a copy-on-write clone: only this much comes back.");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return withText(help.toUtf8().constData()) != nullptr; }, 3'000));
}

}  // namespace
}  // namespace tandor
