/*
 * Tests SortingModel and the pieces around it. They cover the order of the sorting folders, the
 * destination restored from QSettings, a store that cannot be read, own folders and move-on
 * targets, and the dialog folder chooser. They also cover SortingText's messages, the load's
 * report on a move cut short, folders renamed outside, finishing, the move list, and put backs on
 * the background worker. Each test arranges the store, settings and files first, because makeModel
 * reads them when it builds the model. A FakeFolderChooser answers at once with a preset path.
 * moveNow and undoNow run the event loop until the worker's callback arrives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "KeptAsideDisk.hpp"
#include "SettingsFolder.hpp"
#include "Sorting/DialogFolderChooser.hpp"
#include "Sorting/FolderChooser.hpp"
#include "Sorting/SortingFolderList.hpp"
#include "Sorting/SortingModel.hpp"
#include "Sorting/SortingMoveList.hpp"
#include "Sorting/SortingText.hpp"
#include "Support/BackgroundPool.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/SetAsideName.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::contentsOf;
using ::testing::ElementsAre;
using testing::isThere;
using ::testing::StartsWith;
using testing::writeFile;

// Answers every request at once with the path set beforehand.
class FakeFolderChooser : public FolderChooser {
  public:
    // Records the prompt and calls `done` before returning, so every choose call on the model gets
    // its answer at once.
    void choose(const QString& prompt, Done done) override {
        prompts.push_back(prompt);
        done(answer);
    }

    // An empty optional is handed on as is, and the model treats it as no folder chosen (see the
    // reset near the end of the registration test).
    std::optional<std::string> answer;
    QStringList prompts;
};

// A fixture home with the settings in a folder of their own; the model is
// made by each test, after what it should find is in place.
class SortingModelTest : public ::testing::Test {
  protected:
    // Every test starts in English; the tests that switch to Italian switch back before they end.
    SortingModelTest() { ui::Texts::setLanguage(QStringLiteral("en")); }

    // The model's services: the store at its default location, the fixture home, the system clock,
    // and the shared fake chooser. The model loads what is on disk here, so anything it should
    // find must be written first.
    std::unique_ptr<SortingModel> makeModel() {
        return std::make_unique<SortingModel>(
            SortingModel::Services{SortingStore::defaultURL(), home.path(),
                                   [] { return std::chrono::system_clock::now(); }, chooser});
    }

    // Writes a file under the home (contents "x" by default) and returns its full path.
    std::string file(const std::string& relative, const std::string& contents = "x") {
        writeFile(home / relative, contents);
        return home / relative;
    }

    // Moves through the model and waits for the worker.
    static std::optional<MoveRecord> moveNow(SortingModel& model, const std::string& path) {
        // Passes 1 as the second argument of move. If the callback does not come within ten
        // seconds the EXPECT fails, and the empty optional is returned as for a refused move.
        bool done = false;
        std::optional<MoveRecord> moved;
        model.move(path, 1, [&](std::optional<MoveRecord> record) {
            moved = std::move(record);
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
        return moved;
    }

    // Puts back through the model and waits for the worker; whether it went back.
    static bool undoNow(SortingModel& model, const UUID& id) {
        // value_or(false) makes a timed-out wait read as a put back that did not happen.
        std::optional<bool> back;
        model.undo(id, [&](bool went) { back = went; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return back.has_value(); }, 10'000));
        return back.value_or(false);
    }

    // Folder names in the order the model keeps them, for comparison with expected orders.
    static std::vector<std::string> names(const SortingModel& model) {
        std::vector<std::string> shown;
        for (const auto& folder : model.folders()) {
            shown.push_back(folder.name);
        }
        return shown;
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    // Shared with the model, so a test can change `answer` after the model exists.
    std::shared_ptr<FakeFolderChooser> chooser = std::make_shared<FakeFolderChooser>();
};

struct FolderOrder {
    const char* name;
    // The folders moved into, oldest first: the last one is the most recent.
    std::vector<std::string> movedInto;
    // The names as the model should list them.
    std::vector<std::string> order;
};

class SortingFolderOrder : public SortingModelTest,
                           public ::testing::WithParamInterface<FolderOrder> {};

// The store object lives only inside this block, so it is destroyed before the model opens the
// same file.
TEST_P(SortingFolderOrder, RecentDestinationsComeFirstThenNamesAsAFileBrowserSortsThem) {
    {
        SortingStore store(SortingStore::defaultURL());
        const auto now = std::chrono::system_clock::now();
        for (const char* name : {"Folder 10", "beta", "Folder 2", "Alpha"}) {
            store.addFolder(home / name, now);
        }
        for (const auto& name : GetParam().movedInto) {
            // A random id in each file name keeps repeated moves into one folder from meeting an
            // existing file. Each move goes to the named folder.
            store.move(file("f " + UUID::random().string()), 1, home / name, std::nullopt, now);
        }
    }
    const auto model = makeModel();
    EXPECT_EQ(names(*model), GetParam().order);
}

// Without moves, names sort case-insensitively and by number, so "Folder 2" comes before "Folder
// 10". With moves, the last folder moved into comes first: beta, then Folder 10. A folder moved
// into twice is listed once, and the rest follow by name.
INSTANTIATE_TEST_SUITE_P(
    Table, SortingFolderOrder,
    ::testing::Values(FolderOrder{"ByNameAlone", {}, {"Alpha", "beta", "Folder 2", "Folder 10"}},
                      FolderOrder{"RecentFirst",
                                  {"beta", "Folder 10", "beta"},
                                  {"beta", "Folder 10", "Alpha", "Folder 2"}}),
    [](const ::testing::TestParamInfo<FolderOrder>& shown) {
        return std::string(shown.param.name);
    });

struct StoredDestination {
    const char* name;
    // "%ID" stands for the registered folder's id, "%id" for it in lower case.
    std::string stored;
    bool restored;
};

class SortingStoredDestination : public SortingModelTest,
                                 public ::testing::WithParamInterface<StoredDestination> {};

// Registers Inbox through a store of its own and takes its id.
TEST_P(SortingStoredDestination, OnlyTheIdOfARegisteredFolderIsRestored) {
    const UUID id = SortingStore(SortingStore::defaultURL())
                        .addFolder(home / "Inbox", std::chrono::system_clock::now())
                        .id;
    std::string stored = GetParam().stored;
    // Each placeholder is replaced once at most; the stored strings have at most one.
    if (const auto at = stored.find("%ID"); at != std::string::npos) {
        stored.replace(at, 3, id.string());
    }
    if (const auto at = stored.find("%id"); at != std::string::npos) {
        stored.replace(at, 3, QString::fromStdString(id.string()).toLower().toStdString());
    }
    // The stored destination is the setting under destinationKey, written as text before the model
    // is made.
    QSettings().setValue(SortingModel::destinationKey, QString::fromStdString(stored));

    const auto model = makeModel();
    // An accepted value is rewritten to id.string(), so a lower-case id comes back in the model's
    // own form. A refused value is removed from the settings altogether.
    if (GetParam().restored) {
        EXPECT_EQ(model->destinationID(), id);
        ASSERT_TRUE(model->destination());
        EXPECT_EQ(model->destination()->name, "Inbox");
        EXPECT_EQ(QSettings().value(SortingModel::destinationKey).toString().toStdString(),
                  id.string());
    } else {
        EXPECT_FALSE(model->destinationID());
        EXPECT_FALSE(QSettings().contains(SortingModel::destinationKey));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortingStoredDestination,
    ::testing::Values(StoredDestination{"Valid", "%ID", true},
                      StoredDestination{"LowerCase", "%id", true},
                      StoredDestination{"InBraces", "{%ID}", false},
                      StoredDestination{"Garbage", "not an id", false},
                      StoredDestination{"Unknown", "5F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A10", false}),
    [](const ::testing::TestParamInfo<StoredDestination>& shown) {
        return std::string(shown.param.name);
    });

// A store that cannot be read stays as it is: the model says so, keeps the
// stored destination and does nothing.
TEST_F(SortingModelTest, AStoreThatCannotBeReadIsNeverWritten) {
    // This local `file` hides the fixture's file helper, hence `this->file` further down.
    const std::string file = SortingStore::defaultURL();
    writeFile(file, "{ not a store");
    // An id in the settings, kept as it is (destinationID set) while no folder can be looked up
    // for it.
    QSettings().setValue(SortingModel::destinationKey, "5F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A10");

    const auto model = makeModel();
    EXPECT_EQ(model->message(), "Could not open the list of sorting folders.");
    EXPECT_TRUE(model->destinationID());
    EXPECT_FALSE(model->destination());
    // With the store unreadable, moving, creating and choosing are all refused. The message stays
    // the load error, and the store's bytes and a.txt are left untouched.
    EXPECT_FALSE(moveNow(*model, this->file("a.txt")));
    EXPECT_FALSE(model->createTemporary("Later", SortingFate::keep()));
    chooser->answer = home / "Documents";
    std::filesystem::create_directory(home / "Documents");
    model->chooseOwnFolder();
    EXPECT_EQ(model->message(), "Could not open the list of sorting folders.");
    EXPECT_TRUE(model->folders().empty());
    EXPECT_EQ(contentsOf(file), "{ not a store");
    EXPECT_TRUE(isThere(home / "a.txt"));
}

// A chosen path with nothing there registers nothing. Choosing the same folder again adds no
// second folder and keeps it as the destination.
TEST_F(SortingModelTest, AChosenFolderIsRegisteredOnceAndOnlyWhenItIsThere) {
    const auto model = makeModel();
    chooser->answer = home / "Nowhere";
    model->chooseOwnFolder();
    EXPECT_TRUE(model->folders().empty());

    std::filesystem::create_directory(home / "Inbox");
    chooser->answer = home / "Inbox";
    std::optional<SortingFolder> chosen;
    model->chooseOwnFolder([&](std::optional<SortingFolder> folder) { chosen = folder; });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(model->destinationID(), chosen->id);
    model->chooseOwnFolder();
    EXPECT_EQ(model->folders().size(), 1u);
    EXPECT_EQ(model->destinationID(), chosen->id);

    // With no answer, the callback gets an empty optional and overwrites `chosen`. The prompt
    // shown for the request is "Use This Folder".
    chooser->answer.reset();
    model->chooseOwnFolder([&](std::optional<SortingFolder> folder) { chosen = folder; });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(chooser->prompts.front(), "Use This Folder");
}

struct OwnFolderCase {
    const char* name;
    // Relative to the home.
    const char* chosen;
    // Registered under its own path, or refused with this message.
    const char* message;
};

class OwnFolderChoice : public SortingModelTest,
                        public ::testing::WithParamInterface<OwnFolderCase> {};

// A link is refused, and the message says so, naming where it leads when that
// is a folder; a folder reached through a link higher up is still a folder.
TEST_P(OwnFolderChoice, ALinkIsRefusedWithTheReasonAndAFolderIsTaken) {
    // Work is a relative link, resolved from the home, to Projects/Work. Gone links to a name that
    // does not exist, and Plain links to a file.
    std::filesystem::create_directories(home / "Projects/Work/Drafts");
    std::filesystem::create_directory_symlink("Projects/Work", home / "Work");
    std::filesystem::create_symlink("Nowhere", home / "Gone");
    std::filesystem::create_symlink(file("plain.txt"), home / "Plain");
    const auto model = makeModel();
    chooser->answer = home / GetParam().chosen;

    std::optional<SortingFolder> chosen;
    model->chooseOwnFolder([&](std::optional<SortingFolder> folder) { chosen = folder; });
    EXPECT_EQ(model->message(), GetParam().message);
    // An empty expected message means the choice is taken; any other message means it is refused
    // with nothing registered.
    if (!std::string_view(GetParam().message).empty()) {
        EXPECT_FALSE(chosen);
        EXPECT_TRUE(model->folders().empty());
        EXPECT_FALSE(model->destinationID());
        return;
    }
    ASSERT_TRUE(chosen);
    // The path is kept as chosen: for Work/Drafts it still goes through the Work link rather than
    // being resolved.
    EXPECT_EQ(chosen->path, home / GetParam().chosen);
    EXPECT_EQ(model->destinationID(), chosen->id);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OwnFolderChoice,
    ::testing::Values(
        OwnFolderCase{"ALinkToAFolder", "Work",
                      "~/Work is a link to ~/Projects/Work. Choose that folder itself."},
        OwnFolderCase{"ADanglingLink", "Gone", "~/Gone is a link, not a folder."},
        OwnFolderCase{"ALinkToAFile", "Plain", "~/Plain is a link, not a folder."},
        OwnFolderCase{"AFolder", "Projects/Work", ""},
        OwnFolderCase{"AFolderThroughALink", "Work/Drafts", ""}),
    [](const ::testing::TestParamInfo<OwnFolderCase>& shown) {
        return std::string(shown.param.name);
    });

TEST_F(SortingModelTest, ALinkIsRefusedInItalianToo) {
    std::filesystem::create_directories(home / "Projects/Work");
    // An absolute link target here, so the message's "~/Projects/Work" comes from the resolved
    // path, not from how the link was written.
    std::filesystem::create_directory_symlink(home / "Projects/Work", home / "Work");
    ui::Texts::setLanguage(QStringLiteral("it"));
    const auto model = makeModel();
    chooser->answer = home / "Work";
    model->chooseOwnFolder();
    EXPECT_EQ(model->message(),
              "~/Work è un collegamento a ~/Projects/Work. Scegli direttamente quella cartella.");
    ui::Texts::setLanguage(QStringLiteral("en"));
}

// The folder dialog's answer is a URL: the path is its local file in the
// file system's encoding, and a new request first answers the one still open.
// (A name that is not UTF-8 does not survive the dialog; the sorting model then
// finds no folder at the bytes and registers nothing.)
TEST(DialogFolderChooser, AnswersEachRequestOnceWithTheFoldersBytes) {
    // A second choose while one is open first answers the open one with nothing. Accepting a
    // local-file URL answers with the path's bytes. The https URL and the cancel together yield
    // one empty answer, so the third request is answered exactly once.
    DialogFolderChooser chooser;
    std::vector<std::optional<std::string>> answers;
    const auto record = [&](std::optional<std::string> path) { answers.push_back(path); };
    chooser.choose(QStringLiteral("Choose"), record);
    EXPECT_EQ(chooser.prompt(), "Choose");
    chooser.choose(QStringLiteral("Use This Folder"), record);
    // QFile::decodeName turns the bytes into a QString in the local file encoding; the answer must
    // give the same bytes back.
    chooser.accept(QUrl::fromLocalFile(QFile::decodeName("/home/ann/caf\xC3\xA9 b")));
    chooser.choose(QStringLiteral("Choose"), record);
    chooser.accept(QUrl(QStringLiteral("https://example.com/folder")));
    chooser.cancel();
    EXPECT_THAT(answers,
                ElementsAre(std::nullopt, std::optional<std::string>("/home/ann/caf\xC3\xA9 b"),
                            std::nullopt));
}

struct TargetCase {
    const char* name;
    // Relative to the home; "" is the sorting folder itself.
    const char* target;
    bool accepted;
};

class SortingTargetChoice : public SortingModelTest,
                            public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SortingTargetChoice, ATargetThatWouldTakeTheFolderOrIsNoFolderIsRefused) {
    const auto model = makeModel();
    const auto folder = model->createTemporary("Later", SortingFate::keep());
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(folder->path + "/inside");
    std::filesystem::create_directory(home / "Archive");
    file("plain.txt");
    // For example, "inside" gives the folder's path plus "/inside", "" gives the folder's own path
    // with a trailing slash, and "/Archive" gives the home plus "/Archive".
    chooser->answer = folder->path + "/" + GetParam().target;
    if (std::string(GetParam().target).starts_with("/")) {
        chooser->answer = home.path() + GetParam().target;
    }

    // Starts non-empty, so a callback that hands over an empty optional shows up as has_value()
    // false.
    std::optional<std::string> chosen = "not answered";
    model->chooseTarget(*folder, [&](std::optional<std::string> path) { chosen = path; });
    EXPECT_EQ(chosen.has_value(), GetParam().accepted);
    EXPECT_EQ(model->message().isEmpty(), GetParam().accepted);
    if (!GetParam().accepted) {
        // Every refusal message here begins "Cannot move"; an accepted choice leaves the message
        // empty.
        EXPECT_THAT(model->message().toStdString(), StartsWith("Cannot move"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SortingTargetChoice,
                         ::testing::Values(TargetCase{"Itself", "", false},
                                           TargetCase{"Inside", "inside", false},
                                           TargetCase{"Missing", "/Nowhere", false},
                                           TargetCase{"AFile", "/plain.txt", false},
                                           TargetCase{"AnotherFolder", "/Archive", true}),
                         [](const ::testing::TestParamInfo<TargetCase>& shown) {
                             return std::string(shown.param.name);
                         });

// A record moving `path` to "/sorting/" + path, with 1 as its third argument, no folder id and the
// current time.
MoveRecord someMove(std::string path) {
    return MoveRecord(path, "/sorting/" + path, 1, std::nullopt, std::chrono::system_clock::now());
}

struct FinishText {
    const char* name;
    std::size_t moved;
    std::size_t forPile;
    std::size_t failed;
    bool saveFailed;
    bool notRecorded;
    const char* message;
};

class SortingFinishText : public ::testing::TestWithParam<FinishText> {};

// Builds a FinishResult with the given number of moved, piled and failed entries and the optional
// save and record errors, then checks the message for the folder "Later".
TEST_P(SortingFinishText, SaysWhatMovedWhatFailedAndWhatWaits) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    SortingStore::FinishResult result;
    for (std::size_t i = 0; i < GetParam().moved; ++i) {
        result.moved.push_back(someMove("m" + std::to_string(i)));
    }
    for (std::size_t i = 0; i < GetParam().forPile; ++i) {
        // Pile offers carry the rule id "sorting.Later", the form that finishing Later uses.
        result.forPile.push_back({"/p" + std::to_string(i), 1, "sorting.Later"});
    }
    for (std::size_t i = 0; i < GetParam().failed; ++i) {
        result.failed.push_back({"/f" + std::to_string(i), "no"});
    }
    if (GetParam().saveFailed) {
        result.saveError = "Disk full.";
    }
    if (GetParam().notRecorded) {
        result.recordError = "No space.";
    }
    EXPECT_EQ(SortingText::finishMessage(result, "Later").toStdString(), GetParam().message);
}

// Parts are joined in a fixed order: the pile, the files moved on with the History hint, the
// failures, then the record or save error. Counts choose the singular or plural, for example "1
// file ... stays" and "2 files ... stay".
INSTANTIATE_TEST_SUITE_P(
    Table, SortingFinishText,
    ::testing::Values(
        FinishText{"Nothing", 0, 0, 0, false, false, "Later stays as a normal folder."},
        FinishText{"ForThePile", 0, 3, 0, false, false,
                   "3 files from Later are on the pile. Nothing moves until you confirm it."},
        FinishText{"MovedOn", 2, 0, 0, false, false,
                   "Moved 2 files on. You can put them back from History."},
        FinishText{"SomeFailed", 2, 0, 1, false, false,
                   "Moved 2 files on. You can put them back from History. 1 file could not be "
                   "moved on and stays in Later."},
        FinishText{"AllFailed", 0, 0, 1, false, false,
                   "1 file could not be moved on and stays in Later."},
        FinishText{"NotRecorded", 1, 0, 2, false, true,
                   "Moved 1 file on. You can put it back from History. 2 files could not be "
                   "moved on and stay in Later. Moving on stopped, because Tandor could not "
                   "record the moves first: No space."},
        FinishText{"NotSaved", 2, 0, 0, true, false,
                   "Moved 2 files on. You can put them back from History. Could not save the "
                   "list of sorting folders: Disk full."}),
    [](const ::testing::TestParamInfo<FinishText>& shown) {
        return std::string(shown.param.name);
    });

struct DoneText {
    const char* name;
    std::vector<std::string> leftBehind;
    std::vector<std::string> keptFromOthers;
    std::vector<std::string> keptInPart;
    std::optional<std::string> saveError;
    const char* english;
    const char* italian;
};

class SortingDoneText : public ::testing::TestWithParam<DoneText> {};

// Each case is checked in English and then in Italian, and English is set back after the loop.
TEST_P(SortingDoneText, SaysWhatStayedWhereItWas) {
    for (const auto& [language, message] :
         {std::pair{"en", GetParam().english}, std::pair{"it", GetParam().italian}}) {
        ui::Texts::setLanguage(QString::fromLatin1(language));
        EXPECT_EQ(SortingText::doneMessage(GetParam().leftBehind, GetParam().keptFromOthers,
                                           GetParam().keptInPart, GetParam().saveError)
                      .toStdString(),
                  message);
    }
    ui::Texts::setLanguage(QStringLiteral("en"));
}

// With nothing left behind or kept, both languages give an empty message. Paths are listed joined
// by ", ", and a save error follows after a space.
INSTANTIATE_TEST_SUITE_P(
    Table, SortingDoneText,
    ::testing::Values(
        DoneText{"AllOfIt", {}, {}, {}, std::nullopt, "", ""},
        DoneText{"PartOfIt",
                 {"/home/ann/tree/sub", "/home/ann/.tandor-removing-1"},
                 {},
                 {},
                 std::nullopt,
                 "Some of it stayed where it was: /home/ann/tree/sub, /home/ann/.tandor-removing-1",
                 "Una parte è rimasta dov'era: /home/ann/tree/sub, /home/ann/.tandor-removing-1"},
        DoneText{"AnotherProgramsSave",
                 {},
                 {"/home/ann/report 2.txt"},
                 {},
                 std::nullopt,
                 "Another program wrote at an item's name as the item arrived; what it wrote is "
                 "kept at /home/ann/report 2.txt",
                 "Un altro programma ha scritto al nome di un elemento mentre l'elemento "
                 "arrivava; ciò che ha scritto è conservato in /home/ann/report 2.txt"},
        DoneText{"AnotherProgramsSaveStillComing",
                 {},
                 {},
                 {"/home/ann/report 2.txt"},
                 std::nullopt,
                 "Another program was still writing at an item's name as the item arrived; only "
                 "part of what it wrote may be kept at /home/ann/report 2.txt",
                 "Un altro programma stava ancora scrivendo al nome di un elemento mentre "
                 "l'elemento arrivava; solo una parte di ciò che ha scritto potrebbe essere "
                 "conservata in /home/ann/report 2.txt"},
        DoneText{"PartOfItNotSaved",
                 {"/home/ann/tree/sub"},
                 {},
                 {},
                 "Disk full.",
                 "Some of it stayed where it was: /home/ann/tree/sub Could not save the list of "
                 "sorting folders: Disk full.",
                 "Una parte è rimasta dov'era: /home/ann/tree/sub Impossibile salvare l'elenco "
                 "delle cartelle di smistamento: Disk full."}),
    [](const ::testing::TestParamInfo<DoneText>& shown) { return std::string(shown.param.name); });

// A move killed before its copy announced itself, whose private name holds a
// file that is no part of a copy: the next model's load keeps it and says
// where, once.
TEST_F(SortingModelTest, SaysOnceWhatTheLoadKeptOfAMoveCutShort) {
    // A journal entry plans a move of a.txt into Sorting, with the original's device and inode. A
    // file that is no copy of a.txt waits at the move's temporary name. Loading must keep that
    // file and leave the original alone.
    const std::string original = file("a.txt", "a");
    const UUID id = UUID::random();
    const nlohmann::json planned = {{"id", id.string()},
                                    {"originalPath", original},
                                    {"movedPath", home / "Sorting/a.txt"},
                                    {"bytes", 1},
                                    {"date", "2025-01-02T03:04:05Z"},
                                    {"undone", false},
                                    {"device", FileIdentity::of(original)->device},
                                    {"inode", FileIdentity::of(original)->inode}};
    // The journal lives at the path StoreJournal derives from the store's location, so the next
    // model's load finds this entry.
    writeFile(StoreJournal::pathFor(SortingStore::defaultURL()),
              StoreJournal::line({{"planned", planned}, {"recent", home / "Sorting"}}));
    const std::string kept = home / ("Sorting/" + CrossDeviceMove::temporaryName(id.string()));
    writeFile(kept, "mine");

    // The first model reports the kept file with its full path. A second model, loaded afterwards,
    // has nothing to say, so the report is made once.
    EXPECT_EQ(makeModel()->message().toStdString(),
              "A move was cut short. Tandor kept what it left at " + kept);
    EXPECT_EQ(contentsOf(kept), "mine");
    EXPECT_EQ(contentsOf(original), "a");
    EXPECT_TRUE(makeModel()->message().isEmpty());
}

// The old name a disk made a move keep aside is said in the window, not only
// on the standard error.
TEST_F(SortingModelTest, SaysWhereAMoveKeptTheOldNameOfItsFile) {
    const auto model = makeModel();
    ASSERT_TRUE(model->createTemporary("Later", SortingFate::keep()));
    const std::string original = file("a.txt", "a");
    // The test-support override is in place from here to the end of the test, so the move below
    // leaves a set-aside name in the home.
    const RenameCallsOverride disk(testing::keepingOldNamesAside());
    ASSERT_TRUE(moveNow(*model, original));
    std::string aside;
    // Scans the home for a name that isSetAsideName accepts; the message must give that full path.
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        if (isSetAsideName(entry.path().filename().string())) {
            aside = entry.path();
        }
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(model->message().toStdString(), "Some of it stayed where it was: " + aside);
}

// A folder renamed outside Tandor is followed to its new name with what it
// holds; one taken elsewhere is said to be gone, and a Move into it is
// refused rather than making it again.
TEST_F(SortingModelTest, FollowsAFolderRenamedOutsideAndNeverMakesAGoneOneAgain) {
    // Temporary folders live under ~/Tandor, so renaming Later to Tandor/Done keeps it inside
    // Tandor, where reload finds it again.
    const auto model = makeModel();
    const auto later = model->createTemporary("Later", SortingFate::keep());
    ASSERT_TRUE(later);
    const auto first = moveNow(*model, file("a.txt", "a"));
    ASSERT_TRUE(first);
    std::filesystem::rename(later->path, home / "Tandor/Done");

    model->reload();
    EXPECT_EQ(names(*model), std::vector<std::string>{"Done"});
    // Counts are keyed by the folder's id, which the rename leaves unchanged, so the earlier move
    // still counts 1.
    EXPECT_EQ(model->counts().at(later->id), 1);
    ASSERT_TRUE(moveNow(*model, file("b.txt", "b")));
    EXPECT_EQ(contentsOf(home / "Tandor/Done/b.txt"), "b");
    EXPECT_FALSE(testing::isThere(later->path));
    // The put back of the move made before the rename finds its file at the new place.
    ASSERT_TRUE(undoNow(*model, first->id));
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");

    // Moved outside Tandor, the folder is no longer found. Its row says where it was, a move into
    // it is refused, and the folder is not made again.
    std::filesystem::create_directories(home / "Elsewhere");
    std::filesystem::rename(home / "Tandor/Done", home / "Elsewhere/Done");
    model->reload();
    SortingFolderList rows;
    rows.setSorting(model.get());
    ASSERT_EQ(rows.folders().size(), 1);
    EXPECT_EQ(rows.folders().front().toMap().value("detail").toString(),
              "No longer at ~/Tandor/Done");
    EXPECT_FALSE(moveNow(*model, file("c.txt", "c")));
    EXPECT_EQ(model->message().toStdString(),
              "Cannot move into ~/Tandor/Done: the folder is no longer there.");
    EXPECT_FALSE(testing::isThere(home / "Tandor/Done"));
    EXPECT_EQ(contentsOf(home / "c.txt"), "c");
}

// The pile already holds a's moved path. Finishing adds b and c, so the pile counts 3 and the
// message counts every offer, not only the new ones. The folder is then removed and the
// destination cleared.
TEST_F(SortingModelTest, FinishingOffersThePileWhatItDoesNotCoverAndCountsEveryOffer) {
    const auto model = makeModel();
    const auto later = model->createTemporary("Later", SortingFate::pileAfter(7));
    ASSERT_TRUE(later);
    std::vector<MoveRecord> moved;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        moved.push_back(*moveNow(*model, file(name)));
    }
    EXPECT_EQ(model->counts().at(later->id), 3);
    ReviewPile pile;
    pile.add({moved[0].movedPath, 1, std::nullopt});

    model->finish(*later, pile);
    EXPECT_EQ(pile.count(), 3u);
    // The second entry is one that finishing added, so it carries the folder's rule id.
    EXPECT_EQ(pile.entries()[1].ruleID, "sorting.Later");
    EXPECT_EQ(model->message(),
              "3 files from Later are on the pile. Nothing moves until you confirm it.");
    EXPECT_TRUE(model->folders().empty());
    EXPECT_FALSE(model->destinationID());
}

// Finishing towards a missing target is refused as a whole: the file stays in the sorting folder
// and the folder stays registered.
TEST_F(SortingModelTest, FinishingTowardsATargetThatIsGoneMovesNothingAndNamesIt) {
    const auto model = makeModel();
    const auto later = model->createTemporary("Later", SortingFate::moveTo(home / "Gone"));
    ASSERT_TRUE(later);
    const auto moved = moveNow(*model, file("a.txt"));
    ReviewPile pile;
    model->finish(*later, pile);
    EXPECT_EQ(model->message(), "Cannot move files on to ~/Gone: there is no folder there.");
    EXPECT_TRUE(isThere(moved->movedPath));
    EXPECT_EQ(model->folders().size(), 1u);
}

// A name that is not UTF-8 moves, shows and comes back at its very bytes.
TEST_F(SortingModelTest, MovesAreListedNewestFirstAndPutBackByRow) {
    // The tester checks every signal and row change the move list makes, and stops the test at the
    // first inconsistency.
    const auto model = makeModel();
    QAbstractItemModelTester tester(model->moveList(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(model->moveList()->isEmpty());
    // With no destination the move is refused quietly: the file stays and no message is set.
    EXPECT_FALSE(moveNow(*model, file("a.txt")));  // no destination: nothing moves
    EXPECT_TRUE(isThere(home / "a.txt"));
    EXPECT_TRUE(model->message().isEmpty());

    std::filesystem::create_directory(home / "Inbox");
    chooser->answer = home / "Inbox";
    model->chooseOwnFolder();
    const std::string odd = file("caf\xE9.txt", "odd");
    ASSERT_TRUE(moveNow(*model, odd));
    ASSERT_TRUE(moveNow(*model, home / "a.txt"));
    EXPECT_EQ(contentsOf(home / "Inbox/caf\xE9.txt"), "odd");
    const SortingMoveList& list = *model->moveList();
    ASSERT_EQ(list.rowCount(), 2);
    // Rows run newest first: a.txt, moved last, is row 0, and the odd name is row 1.
    EXPECT_EQ(list.data(list.index(0), SortingMoveList::NameRole), "a.txt");
    EXPECT_EQ(list.data(list.index(1), SortingMoveList::FolderTextRole), "→ ~/Inbox");
    EXPECT_EQ(list.title(), "2 files sorted into folders");

    // putBack runs on the worker; the wait on isMoving lets it end before anything is checked.
    model->moveList()->putBack(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isMoving(); }, 10'000));
    EXPECT_EQ(contentsOf(odd), "odd");
    EXPECT_TRUE(list.data(list.index(1), SortingMoveList::UndoneRole).toBool());
    // The title counts only moves not yet undone, so it drops from 2 to 1.
    EXPECT_EQ(list.title(), "1 file sorted into folders");

    // Something new where it came from: it stays, and the message says why.
    file("a.txt", "new");
    model->moveList()->putBack(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isMoving(); }, 10'000));
    EXPECT_EQ(model->message(),
              "Cannot put back: something new is at ~/a.txt. Tandor never overwrites files.");
    EXPECT_FALSE(list.data(list.index(0), SortingMoveList::UndoneRole).toBool());
    EXPECT_EQ(model->counts().begin()->second, 1);
}

// 51 moves are written straight into the store. The list shows 50 rows, but the title counts all
// 51, and row 0 is the newest, f50.
TEST_F(SortingModelTest, TheListShowsTheFiftyNewestAndCountsThemAll) {
    {
        SortingStore store(SortingStore::defaultURL());
        for (int i = 0; i < 51; ++i) {
            store.move(file("f" + std::to_string(i)), 1, home / "Inbox", std::nullopt,
                       std::chrono::system_clock::now());
        }
    }
    const auto model = makeModel();
    EXPECT_EQ(model->moveList()->rowCount(), 50);
    EXPECT_EQ(model->moveList()->title(), "51 files sorted into folders");
    EXPECT_EQ(model->moveList()->data(model->moveList()->index(0), SortingMoveList::NameRole),
              "f50");
}

// A folder made here while a put back runs on the worker stays shown when the
// put back ends, although the worker read the lists before it.
TEST_F(SortingModelTest, APutBackEndingAfterAChangeHereShowsTheChange) {
    // waitForDone returns once the worker has finished its part of the put back. The folder made
    // next on the main thread must still be listed when the put back's result comes in later.
    const auto model = makeModel();
    ASSERT_TRUE(model->createTemporary("Later", SortingFate::keep()));
    const auto first = moveNow(*model, file("a.txt"));
    ASSERT_TRUE(first);

    bool done = false;
    model->undo(first->id, [&](bool) { done = true; });
    ASSERT_TRUE(BackgroundPool::shared()->waitForDone(10'000));
    ASSERT_TRUE(model->createTemporary("Soon", SortingFate::keep()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));

    EXPECT_THAT(names(*model), ElementsAre("Later", "Soon"));
    // The one move is marked undone, and the folder Soon, made after the worker read the lists, is
    // kept.
    ASSERT_EQ(model->moves().size(), 1u);
    EXPECT_TRUE(model->moves()[0].undone);
}

// The put back runs on the worker: the main thread goes on at once, and
// nothing else acts on the sorted files until it has ended; then the lists,
// the message and the record of changes learn it on the main thread.
TEST_F(SortingModelTest, APutBackRunsOnTheWorkerAndNothingElseStartsMeanwhile) {
    const auto model = makeModel();
    const auto later = model->createTemporary("Later", SortingFate::pileAfter(7));
    ASSERT_TRUE(later);
    const auto moved = moveNow(*model, file("a.txt", "a"));
    ASSERT_TRUE(moved);
    std::vector<std::string> movedFrom;
    // Records the first path of each itemMoved signal; a put back must emit it once, from the
    // moved path.
    QObject::connect(
        model.get(), &SortingModel::itemMoved,
        [&](const std::string& from, const std::string&) { movedFrom.push_back(from); });

    std::optional<bool> back;
    // The put back has started on the worker: isMoving is already true, while the callback and the
    // undone flag have not changed yet.
    model->undo(moved->id, [&](bool went) { back = went; });
    EXPECT_TRUE(model->isMoving());
    EXPECT_FALSE(back);
    EXPECT_FALSE(model->moves().front().undone);
    // A second Put Back of it, a move and finishing its folder wait their turn.
    std::optional<bool> second;
    model->undo(moved->id, [&](bool went) { second = went; });
    // While a put back runs, a second one is answered false at once, a move is refused and
    // finishing adds nothing to the pile.
    EXPECT_EQ(second, false);
    EXPECT_FALSE(moveNow(*model, file("b.txt", "b")));
    ReviewPile pile;
    model->finish(*later, pile);
    EXPECT_EQ(pile.count(), 0u);

    ASSERT_TRUE(QTest::qWaitFor([&] { return back.has_value(); }, 10'000));
    EXPECT_TRUE(*back);
    EXPECT_FALSE(model->isMoving());
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");
    // b.txt is still in the home because its move was refused; Later's count is 0 once a.txt is
    // back.
    EXPECT_EQ(contentsOf(home / "b.txt"), "b");
    EXPECT_TRUE(model->moves().front().undone);
    EXPECT_EQ(model->counts().at(later->id), 0);
    EXPECT_THAT(movedFrom, ElementsAre(moved->movedPath));
}

// While moves cannot be recorded, nothing moves and the message says why, in
// the language in use; a put back whose save failed has happened, and the
// message says the list was not saved.
TEST_F(SortingModelTest, AMoveThatCannotBeRecordedDoesNotHappenAndSaysWhy) {
    const auto model = makeModel();
    ASSERT_TRUE(model->createTemporary("Later", SortingFate::keep()));
    const auto moved = moveNow(*model, file("a.txt", "a"));
    ASSERT_TRUE(moved);
    // A folder where the lock file belongs makes every save fail.
    const std::string lock = SortingStore::defaultURL() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);

    // The move is refused before any file moves, the file stays, and the message begins the same
    // way in each language.
    EXPECT_FALSE(moveNow(*model, file("b.txt", "b")));
    EXPECT_EQ(contentsOf(home / "b.txt"), "b");
    EXPECT_THAT(model->message().toStdString(),
                StartsWith("~/b.txt was not moved, because Tandor could not record the move "
                           "first: "));
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_FALSE(moveNow(*model, home / "b.txt"));
    EXPECT_THAT(model->message().toStdString(),
                StartsWith("~/b.txt non è stato spostato, perché Tandor non ha potuto prima "
                           "registrare lo spostamento: "));
    ui::Texts::setLanguage(QStringLiteral("en"));
    ASSERT_EQ(model->moves().size(), 1u);

    // The put back still happens and is marked undone; only the message reports that the list was
    // not saved.
    EXPECT_TRUE(undoNow(*model, moved->id));
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");
    EXPECT_THAT(model->message().toStdString(),
                StartsWith("Could not save the list of sorting folders: "));
    EXPECT_TRUE(model->moves().front().undone);
}

TEST_F(SortingModelTest, APutBackOfAReplacedFileSaysItChanged) {
    const auto model = makeModel();
    ASSERT_TRUE(model->createTemporary("Later", SortingFate::keep()));
    const auto moved = moveNow(*model, file("a.txt", "a"));
    ASSERT_TRUE(moved);
    // The renamed file takes the moved file's place, so what sits at the moved path is no longer
    // the moved file. The put back is refused in both languages and the replacement is left there.
    std::filesystem::rename(file("replacement", "new"), moved->movedPath);

    EXPECT_FALSE(undoNow(*model, moved->id));
    EXPECT_EQ(model->message(),
              "Not put back: ~/Tandor/Later/a.txt is no longer the file that was moved there.");
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_FALSE(undoNow(*model, moved->id));
    EXPECT_EQ(
        model->message(),
        "Non ripristinato: ~/Tandor/Later/a.txt non è più il file che era stato spostato lì.");
    ui::Texts::setLanguage(QStringLiteral("en"));
    EXPECT_FALSE(isThere(home / "a.txt"));
    EXPECT_EQ(contentsOf(moved->movedPath), "new");
}

// Every refused move is told in the user's language, the home as "~": the
// engine's own sentence is English, with the whole path.
TEST(SortingText, EveryRefusedMoveIsToldInTheUsersLanguage) {
    // Every kind of MoveError gets a message in each language that shows the path with the home as
    // "~", and the two languages must differ.
    const std::string home = "/home/ada";
    const std::string path = home + "/Documents/a.txt";
    const MoveError errors[] = {
        MoveError::sourceMissing(path),
        MoveError::alreadyThere(path),
        MoveError::intoItself(path),
        MoveError::movedItemMissing(path),
        MoveError::originalPathTaken(path),
        MoveError::folderNotRegistered(path),
        MoveError::targetNotAFolder(path),
        MoveError::movedItemChanged(path),
        MoveError::notRecorded(path, "disk full"),
    };
    for (const MoveError& error : errors) {
        ui::Texts::setLanguage(QStringLiteral("en"));
        const QString english = SortingText::failure(error, home);
        ui::Texts::setLanguage(QStringLiteral("it"));
        const QString italian = SortingText::failure(error, home);
        EXPECT_TRUE(english.contains(QStringLiteral("~/Documents/a.txt"))) << error.what();
        EXPECT_TRUE(italian.contains(QStringLiteral("~/Documents/a.txt"))) << error.what();
        EXPECT_NE(italian, english) << error.what();
    }
    ui::Texts::setLanguage(QStringLiteral("en"));
}

// A folder moved whole is a folder in the moves section's title, where a
// folder of 5,000 files read "1 file sorted into folders".
TEST(SortingMoveListTitle, CountsAFolderMovedWholeAsAFolder) {
    // Each title is computed from what is on disk at each moved path: album is a folder and
    // note.txt a file.
    ui::Texts::setLanguage(QStringLiteral("en"));
    const testing::TemporaryFolder place;
    std::filesystem::create_directory(place / "album");
    writeFile(place / "note.txt", "note");
    const auto movesOf = [&](const std::vector<std::string>& names) {
        std::vector<MoveRecord> moves;
        for (const auto& name : names) {
            moves.emplace_back(place / ("from/" + name), place / name, 1, std::nullopt,
                               std::chrono::system_clock::now());
        }
        return moves;
    };
    struct Case {
        std::vector<std::string> moved;
        const char* title;
    };
    // setMoves replaces the moves each time, so every case is counted on its own.
    SortingMoveList list(place.path(), {});
    for (const auto& [moved, title] : std::vector<Case>{
             {{"album"}, "1 folder sorted into folders"},
             {{"note.txt"}, "1 file sorted into folders"},
             {{"album", "note.txt"}, "2 items sorted into folders"},
         }) {
        list.setMoves(movesOf(moved));
        EXPECT_EQ(list.title(), title);
    }
}

// What a sorting folder holds, from its listing and the moves into it: a
// folder in it is one folder whatever it holds, and a hidden name counts
// only where a move into that folder put it and it is still there.
TEST(SortingModelHeld, CountsFilesAndFoldersOfTheListing) {
    using Held = SortingModel::Held;
    using Listed = SortingModel::Listed;
    // held takes a listing per folder id, the moves, and one presence flag per move (1 means still
    // there). It gives each listed folder a Held of files then folders.
    const UUID archive = UUID::random();
    const UUID other = UUID::random();
    const auto moveInto = [](const UUID& folder, const std::string& name) {
        return MoveRecord("/home/u/" + name, "/home/u/Tandor/Archive/" + name, 1, folder,
                          std::chrono::system_clock::now());
    };
    struct Case {
        const char* name;
        std::vector<Listed> listing;
        std::vector<MoveRecord> moves;
        std::vector<char> present;
        Held held;
    };
    // A visible name always counts, as a file or a folder. A hidden name counts only when a move
    // into this same folder put it there and its flag says it is still there. Moves into other
    // folders do not count, and an empty listing gives zero and zero.
    const std::vector<Case> cases{
        {"two files and a folder moved whole",
         {{"a.pdf", false}, {"b.pdf", false}, {"Trip", true}},
         {moveInto(archive, "Trip")},
         {1},
         {2, 1}},
        {"folders alone", {{"Trip", true}, {"Party", true}}, {}, {}, {0, 2}},
        {"hidden names nobody moved there", {{".cache", true}, {".notes", false}}, {}, {}, {0, 0}},
        {"a hidden folder moved there",
         {{".config", true}, {"a.pdf", false}},
         {moveInto(archive, ".config")},
         {1},
         {1, 1}},
        {"a hidden file moved there and gone since",
         {{".notes", false}},
         {moveInto(archive, ".notes")},
         {0},
         {0, 0}},
        {"a hidden file moved into another folder",
         {{".notes", false}},
         {moveInto(other, ".notes")},
         {1},
         {0, 0}},
        {"an empty folder", {}, {}, {}, {0, 0}},
    };
    for (const auto& item : cases) {
        const auto held = SortingModel::held({{archive, item.listing}}, item.moves, item.present);
        EXPECT_EQ(held, (std::map<UUID, Held>{{archive, item.held}})) << item.name;
    }
    // A move into a folder that has no listing adds nothing, so the result has no entries at all.
    EXPECT_TRUE(SortingModel::held({}, {moveInto(archive, "a.pdf")}, {1}).empty())
        << "a folder without a listing holds nothing known";
}

}  // namespace
}  // namespace tandor
