/*
 * Exercises the desktop app's assistant sheet end to end, with real clicks, keys and wheel events
 * on the main window of a fixture home. The sheet is a popup, so the fixture looks items up by
 * object name in both the window's content and its overlay, and reads the model from the sheet's
 * content. The switch's state is checked in the settings file on disk, and proposals are checked
 * in assistant-proposals.json. One test starts this build's executable with --mcp as a child
 * process and sends it newline-delimited JSON-RPC: it posts proposals, follows them into the sheet
 * and onto the pile, and sees the server refuse calls once the switch is off. Other tests cover
 * how the proposal list emits row changes and whether the sheet's controls stay put when a row
 * goes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "Assistant/AssistantProposalList.hpp"
#include "Assistant/AssistantSetup.hpp"
#include "Assistant/AssistantSheetModel.hpp"
#include "MainWindow.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorAssistant/AssistantProposalStore.hpp"
#include "TandorAssistant/AssistantSettings.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::visibleItems;

// "tandor --mcp" of this build, under the fixture home of the test.
class ServerProcess {
  public:
    // If the process has not started within 10 seconds, the test records a failure but goes on.
    ServerProcess() {
        process_.start(QStringLiteral(TANDOR_EXECUTABLE), {QStringLiteral("--mcp")});
        EXPECT_TRUE(process_.waitForStarted(10'000));
    }
    // Closing stdin lets the server see the end of its input and exit. A server still running
    // after 10 seconds is killed and then waited for, so the child process does not outlive the
    // test.
    ~ServerProcess() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10'000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Sends one tools/call and returns its reply.
    nlohmann::json call(const nlohmann::json& params) {
        // Each request gets a fresh id: 1 for the first call, 2 for the second, and so on.
        const nlohmann::json request = {
            {"jsonrpc", "2.0"}, {"id", ++id_}, {"method", "tools/call"}, {"params", params}};
        process_.write(QByteArray::fromStdString(request.dump() + "\n"));
        // A reply may come in pieces, so reading waits until a whole line is buffered. Sixty
        // seconds with no new data gives a null JSON value instead of a reply.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(60'000)) {
                return nullptr;
            }
        }
        // Only one line is read, so each reply is expected to fit on a single line.
        return nlohmann::json::parse(process_.readLine().toStdString());
    }

  private:
    QProcess process_;
    int id_ = 0;
};

// Only an object whose result has isError set to true counts as an error. A reply without that
// flag counts as success.
bool isError(const nlohmann::json& reply) {
    return reply.is_object() && reply["result"].value("isError", false);
}

// The main window on a fixture home, with the assistant sheet driven by real
// clicks and keys.
class AssistantSheetTest : public testing::MainWindowFixture {
  protected:
    // ASSERT_NO_FATAL_FAILURE stops the test here if the window fails to load.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadWindow());
    }

    // The sheet shows in the window's overlay: its items are looked for there
    // too.
    QList<QQuickItem*> shown(const char* name) const {
        // Items under the window's content come first, then those under the overlay.
        return visibleItems(window->contentItem(), QString::fromUtf8(name)) +
               visibleItems(window->property("overlay").value<QQuickItem*>(),
                            QString::fromUtf8(name));
    }

    // Gives the first item with that name, or null when none is visible. Tests compare it with
    // nullptr to check whether a control is shown.
    QQuickItem* one(const char* name) const {
        const auto items = shown(name);
        return items.isEmpty() ? nullptr : items.front();
    }

    // Clicks the item's centre in scene coordinates, then waits for a drawn frame so that bindings
    // have settled before the next check.
    void click(const char* name) {
        QQuickItem* target = one(name);
        ASSERT_NE(target, nullptr) << name;
        const QPointF center =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
        ASSERT_TRUE(testing::drawsAFrame(window));
    }

    // Chooses the AI app by a click on its segment.
    void chooseClient(const char* name) {
        // Segments are matched by their exact text, so the name must be the label as shown.
        for (auto* segment : one("clientPicker")->childItems()) {
            if (segment->property("text").toString() == QString::fromUtf8(name)) {
                const QPointF center =
                    segment->mapToScene(QPointF(segment->width() / 2, segment->height() / 2));
                QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
                ASSERT_TRUE(testing::drawsAFrame(window));
                return;
            }
        }
        // Reached only when no segment of the picker has that text.
        FAIL() << "no segment " << name;
    }

    // Waits up to 10 seconds for the sheet's model to exist, then for the popup to finish opening.
    void openSheet() {
        click("assistantButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() != nullptr; }, 10'000));
        ASSERT_TRUE(testing::popupOpened(one("assistantSheetContent")));
    }

    // The model is a child of the sheet's content, so this gives null once the sheet has closed.
    // Tests wait on that to know the sheet is gone.
    AssistantSheetModel* sheet() const {
        auto* content = one("assistantSheetContent");
        return content
                   ? content->findChild<AssistantSheetModel*>(QStringLiteral("assistantSheetModel"))
                   : nullptr;
    }

    // Reads the settings file rather than the model, which proves the switch was written to disk.
    bool switchOnDisk() const {
        return AssistantSettings::load(AssistantSettings::defaultPath()).enabled;
    }
};

TEST_F(AssistantSheetTest, TheSwitchTheSetUpTextAndEscape) {
    openSheet();
    // The setup card appears only after the switch is turned on.
    EXPECT_EQ(one("setupCard"), nullptr);
    click("assistantSwitch");
    EXPECT_TRUE(switchOnDisk());
    ASSERT_NE(one("setupCard"), nullptr);
    // The client chosen first is Claude Code, and its snippet must match AssistantSetup's snippet
    // for this executable's path.
    EXPECT_EQ(one("snippet")->property("text").toString().toStdString(),
              *AssistantSetup::snippet(AssistantSetup::Client::claudeCode,
                                       *AssistantSetup::executablePath()));

    chooseClient("Codex");
    EXPECT_EQ(one("setupHint")->property("text").toString(), "Add this to ~/.codex/config.toml.");
    click("copySnippet");
    EXPECT_EQ(
        QGuiApplication::clipboard()->text().toStdString(),
        *AssistantSetup::snippet(AssistantSetup::Client::codex, *AssistantSetup::executablePath()));
    // Copied is a button of its own that takes the focus, so that a screen
    // reader reads it.
    ASSERT_NE(one("copiedSnippet"), nullptr);
    // After copying, the copy button is swapped for the Copied button.
    EXPECT_EQ(one("copySnippet"), nullptr);
    EXPECT_EQ(window->activeFocusItem(), one("copiedSnippet"));
    EXPECT_EQ(one("copiedSnippet")->property("text").toString(), "Copied");
    // Choosing another client brings back the copy button.
    chooseClient("Claude Desktop");
    EXPECT_NE(one("copySnippet"), nullptr);
    EXPECT_EQ(one("copiedSnippet"), nullptr);

    // Escape closes the sheet but leaves the switch on.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, 10'000));
    EXPECT_TRUE(switchOnDisk());

    // A new opening starts afresh, from the file.
    openSheet();
    // Codex and Claude Desktop were chosen before, yet the client is 0 again, because a fresh
    // model is built on each opening.
    EXPECT_EQ(sheet()->client(), 0);
    EXPECT_TRUE(sheet()->enabled());
    click("closeAssistant");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, 10'000));
}

TEST_F(AssistantSheetTest, AProposalFromARealServerGoesOnThePileAndTheSwitchStopsTheServer) {
    // A 4096-byte installer and a small text file are the two paths the server will propose.
    testing::writeFile(home / "Downloads/old-installer.dmg", std::string(4096, 'x'));
    testing::writeFile(home / "Downloads/notes.txt", "keep");
    openSheet();
    click("assistantSwitch");
    ASSERT_TRUE(switchOnDisk());
    // While there are no proposals, the sheet shows its empty state.
    EXPECT_NE(one("nothingYet"), nullptr);

    // The server starts only after the switch is on.
    ServerProcess server;
    nlohmann::json items = nlohmann::json::array();
    items.push_back(
        {{"path", home / "Downloads/old-installer.dmg"}, {"reason", "An old installer."}});
    items.push_back({{"path", home / "Downloads/notes.txt"}, {"reason", "Notes read long ago."}});
    const auto reply =
        server.call({{"name", "propose_for_pile"}, {"arguments", {{"items", items}}}});
    ASSERT_FALSE(isError(reply)) << reply.dump();

    // The sheet refreshes on a timer, so the wait allows one refresh period plus 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("proposalRow").size() == 2; },
                                AssistantSheetModel::refreshMilliseconds + 10000));
    // The rows keep the order the items were sent in, so the installer is first.
    EXPECT_EQ(sheet()->proposals().front().path, home / "Downloads/old-installer.dmg");
    QQuickItem* add =
        shown("proposalRow").front()->findChild<QQuickItem*>(QStringLiteral("addProposal"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      add->mapToScene(QPointF(add->width() / 2, add->height() / 2)).toPoint());
    // Adding a proposal removes its row, which leaves only the notes file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("proposalRow").size() == 1; }, 10'000));

    // The added entry is on the pile under rule ID "assistant", while the store keeps only the
    // proposal that was not acted on.
    ASSERT_EQ(model.pile()->entries().entries().size(), 1u);
    EXPECT_EQ(model.pile()->entries().entries().front().path, home / "Downloads/old-installer.dmg");
    EXPECT_EQ(model.pile()->entries().entries().front().ruleID, "assistant");
    const auto stored =
        AssistantProposalStore(paths::join(AssistantSettings::folder(), "assistant-proposals.json"))
            .load();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().path, home / "Downloads/notes.txt");

    click("assistantSwitch");
    EXPECT_FALSE(switchOnDisk());
    // With the switch off, the still-running server answers even a plain tools call with an error.
    EXPECT_TRUE(isError(server.call({{"name", "list_rules"}})));
}

// Rows that go leave the list one by one, so that its view keeps its place;
// any other change resets it.
TEST(AssistantProposalList, RowsThatGoAreRemovedWithoutAReset) {
    AssistantProposalList list("/h");
    // The tester aborts the test at the first breach of the item-model contract, whether from
    // removals or from resets.
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Each proposal has size 1, the same reason and a default date, so proposals differ only by
    // path.
    const auto proposal = [](const char* path) { return AssistantProposal{path, 1, "Old.", {}}; };
    ASSERT_TRUE(list.setProposals(
        {proposal("/h/a"), proposal("/h/b"), proposal("/h/c"), proposal("/h/d")}));
    // The spies are made after the first fill, so they count only the changes that follow.
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&list, &QAbstractItemModel::rowsRemoved);
    // Dropping b and c emits one rowsRemoved for each row and no reset.
    EXPECT_TRUE(list.setProposals({proposal("/h/a"), proposal("/h/d")}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 2);
    EXPECT_EQ(list.proposals(), (std::vector{proposal("/h/a"), proposal("/h/d")}));

    // The same list again reports no change.
    EXPECT_FALSE(list.setProposals({proposal("/h/a"), proposal("/h/d")}));
    // A new order cannot be reached by removals alone, so it resets the model once.
    EXPECT_TRUE(list.setProposals({proposal("/h/d"), proposal("/h/a")}));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(list.proposals(), (std::vector{proposal("/h/d"), proposal("/h/a")}));
}

// Acting on a proposal moves no control around the list, even with the sheet
// scrolled to its end: the pointer is over the next proposal's button.
TEST_F(AssistantSheetTest, ActingOnAProposalLeavesTheControlsInPlace) {
    std::vector<AssistantProposal> proposals;
    // Four 4096-byte disk images are stored as proposals before the sheet opens, so they show once
    // the switch is on.
    for (const char* name : {"a.iso", "b.iso", "c.iso", "d.iso"}) {
        const std::string path = home / (std::string("Downloads/") + name);
        testing::writeFile(path, std::string(4096, 'x'));
        proposals.push_back({path, 4096, "An old disk image.", std::chrono::system_clock::now()});
    }
    AssistantProposalStore(paths::join(AssistantSettings::folder(), "assistant-proposals.json"))
        .add(proposals);
    openSheet();
    click("assistantSwitch");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("proposalRow").size() == 4; },
                                AssistantSheetModel::refreshMilliseconds + 10000));
    // The top of the add-all button before scrolling, used to check that the sheet scrolled.
    QQuickItem* addAll = one("addAllToPile");
    const auto scenePosition = [](QQuickItem* item) { return item->mapToScene({0, 0}); };
    const QPointF start = scenePosition(addAll);
    QQuickItem* switchItem = one("assistantSwitch");
    // The wheel is aimed at the top middle of the switch, which lies inside the sheet.
    const QPointF over = switchItem->mapToScene({switchItem->width() / 2, 0});
    // Twenty wheel steps of -120 scroll down far enough to reach the end of the sheet.
    for (int step = 0; step < 20; ++step) {
        QWheelEvent wheel(over, window->mapToGlobal(over), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
    }
    // Where the item comes to rest: a wheel may carry the sheet past its end
    // for a moment, and a removed row's space may close with a transition.
    // It rests once nothing that holds it moves, and a frame leaves it where
    // the one before did.
    const auto moving = [](QQuickItem* item) {
        // Walks up through every ancestor, because any Flickable that holds the item may still be
        // moving.
        for (; item != nullptr; item = item->parentItem()) {
            if (item->inherits("QQuickFlickable") && item->property("moving").toBool()) {
                return true;
            }
        }
        return false;
    };
    const auto restingPosition = [&](QQuickItem* item) {
        QPointF resting;
        do {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !moving(item); }, 10'000));
            resting = scenePosition(item);
            EXPECT_TRUE(testing::drawsAFrame(window));
        } while (moving(item) || scenePosition(item) != resting);
        return resting;
    };
    // The sheet must have scrolled, or the check that follows would prove nothing.
    ASSERT_LT(restingPosition(addAll).y(), start.y()) << "the sheet did not scroll";

    const auto firstAdd = [&] {
        auto buttons = shown("addProposal");
        // shown() returns items in no particular screen order, so the buttons are sorted by their
        // y position in the scene to find the topmost one.
        std::sort(buttons.begin(), buttons.end(), [&](QQuickItem* one, QQuickItem* other) {
            return scenePosition(one).y() < scenePosition(other).y();
        });
        return buttons.front();
    };
    const QPointF before = scenePosition(addAll);
    QQuickItem* add = firstAdd();
    const QPointF pointer = add->mapToScene({add->width() / 2, add->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, pointer.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("proposalRow").size() == 3; }, 10'000));
    // The add-all button ends up where it was before the click, so the sheet did not jump.
    EXPECT_EQ(restingPosition(addAll), before);
    QQuickItem* next = firstAdd();
    restingPosition(next);
    // The next proposal's add button comes to rest exactly under the pointer that clicked the
    // previous one.
    EXPECT_EQ(next->mapToScene({next->width() / 2, next->height() / 2}), pointer);
    EXPECT_TRUE(next->hasActiveFocus()) << "focus goes to the proposal that took the row's place";
}

}  // namespace
}  // namespace tandor
