/*
 * Tests the list of sorting-folder rows that SortingFolderList builds over a ScanModel's sorting
 * model. They cover choosing a new folder's target and a folder's move-on target through the
 * dialog folder chooser, creating folders, and the detail text and finish flag of each row. The
 * fixture links the list to the model's sorting and pile. It answers every chooser request with
 * the path held in `answer`, so each test sets `answer` before it calls a choose method. Rows are
 * read as QVariantMaps through keys such as "name", "detail", "fate" and "finishEnabled".
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <filesystem>
#include <optional>
#include <string>

#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Sorting/DialogFolderChooser.hpp"
#include "Sorting/SortingFolderList.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// The sorting folders of a scan model on a fixture home; the folder chooser
// answers with `answer`.
class SortingFolderListTest : public ::testing::Test {
  protected:
    // English is set before anything reads a text, so the expected strings below match.
    SortingFolderListTest() {
        ui::Texts::setLanguage(QStringLiteral("en"));
        list.setSorting(model.sorting());
        list.setPile(model.pile());
        // Each request is answered from `answer` as it stands when the request comes, and the
        // tests read the outcome right after each choose call.
        auto* chooser = qobject_cast<DialogFolderChooser*>(sorting().folderChooserObject());
        QObject::connect(chooser, &DialogFolderChooser::requested, chooser, [this, chooser] {
            chooser->accept(QUrl::fromLocalFile(QString::fromStdString(answer)));
        });
    }

    SortingModel& sorting() { return *model.sorting(); }

    // Creates the folder under the fixture home, parents included, and returns its full path for
    // use as an answer.
    std::string folder(const std::string& name) {
        std::filesystem::create_directories(home / name);
        return home / name;
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    ScanModel model;
    SortingFolderList list;
    // The path the chooser gives at its next request; a file or a missing path here makes the
    // choice a refusal.
    std::string answer;
};

// A good first choice is held and shown with the home as "~". A later refused choice keeps it and
// sets a message, and create then uses the held target.
TEST_F(SortingFolderListTest, TheSheetKeepsItsTargetWhenTheNextOneIsRefused) {
    answer = folder("Archive");
    list.chooseSheetTarget(QStringLiteral("Inbox"));
    EXPECT_EQ(list.sheetTarget(), "~/Archive");

    // A plain file, not a folder, so this choice must be refused.
    answer = home / "note.txt";
    testing::writeFile(answer, "a file, not a folder");
    list.chooseSheetTarget(QStringLiteral("Inbox"));
    EXPECT_EQ(list.sheetTarget(), "~/Archive");
    EXPECT_FALSE(sorting().message().isEmpty());

    // The name is given with spaces around it; the check below shows it stored trimmed, as
    // "Inbox".
    ASSERT_TRUE(list.create(QStringLiteral("  Inbox "), QStringLiteral("moveTo"), 30));
    ASSERT_EQ(sorting().folders().size(), 1u);
    EXPECT_EQ(sorting().folders()[0].name, "Inbox");
    EXPECT_EQ(sorting().folders()[0].fate, SortingFate::moveTo(home / "Archive"));
}

// A move-on target inside the sorting folder itself is refused and leaves the fate as it was; a
// separate folder is then taken.
TEST_F(SortingFolderListTest, ARefusedMoveOnTargetChangesNoFate) {
    ASSERT_TRUE(list.create(QStringLiteral("Inbox"), QStringLiteral("pile"), 7));
    const SortingFolder inbox = sorting().folders()[0];

    answer = inbox.path + "/inside";
    std::filesystem::create_directories(answer);
    list.chooseMoveOnTarget(0);
    EXPECT_EQ(sorting().folders()[0].fate, SortingFate::pileAfter(7));
    // The row's fate key joins the kind and the days for a pile fate, as "pile7", and is just
    // "moveTo" for a move.
    EXPECT_EQ(list.folders()[0].toMap()["fate"], "pile7");
    EXPECT_FALSE(sorting().message().isEmpty());

    answer = folder("Archive");
    list.chooseMoveOnTarget(0);
    EXPECT_EQ(sorting().folders()[0].fate, SortingFate::moveTo(home / "Archive"));
    EXPECT_EQ(list.folders()[0].toMap()["fate"], "moveTo");
}

// A folder's row says where one of the user's own folders is, inside the home
// or out of it, so that two of one name can be told apart.
TEST_F(SortingFolderListTest, AnOwnFoldersRowSaysWhereItIs) {
    // Two own folders with one name, one under the home and one outside it, both registered
    // through chooseOwnFolder.
    const testing::TemporaryFolder elsewhere;
    std::filesystem::create_directories(elsewhere / "Photos");
    for (const std::string& path : {folder("Photos"), elsewhere / "Photos"}) {
        answer = path;
        sorting().chooseOwnFolder();
    }
    ASSERT_TRUE(list.create(QStringLiteral("Inbox"), QStringLiteral("keep"), 30));
    QStringList details;
    for (const QVariant& row : list.folders()) {
        details << row.toMap()["detail"].toString();
    }
    // Sorted because the test checks the set of details, not the order of the rows. The home
    // folder shows as "~/Photos", the other with its full path.
    details.sort();
    EXPECT_EQ(
        details,
        (QStringList{"0 files · stays a folder",
                     QString::fromStdString("0 files · your folder · " + elsewhere / "Photos"),
                     "0 files · your folder · ~/Photos"}));
}

// A row says what its folder holds as a file manager lists it, files put there
// by hand included, and a hidden file only when Tandor moved it there; the
// finish button still goes by what Tandor moved, which finishing acts on.
TEST_F(SortingFolderListTest, ARowSaysWhatItsFolderHolds) {
    // Photos holds two visible files and one hidden file nobody moved there, so its row counts 2.
    answer = folder("Photos");
    for (const char* name : {"a.jpg", "b.jpg", ".thumbnails"}) {
        testing::writeFile(home / (std::string("Photos/") + name), "a photo");
    }
    sorting().chooseOwnFolder();
    ASSERT_TRUE(list.create(QStringLiteral("Inbox"), QStringLiteral("pile"), 7));
    // The folder just created is the destination, so the move below lands in Inbox.
    const SortingFolder inbox = *sorting().destination();
    testing::writeFile(inbox.path + "/mine.txt", "put there by hand");
    const std::string hidden = home / ".notes";
    testing::writeFile(hidden, "moved by Tandor");
    std::optional<bool> moved;
    sorting().move(hidden, 15,
                   [&](std::optional<MoveRecord> record) { moved = record.has_value(); });
    // The move finishes on a worker; the event loop runs for up to ten seconds until the callback
    // has set `moved`.
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved.has_value(); }, 10'000));
    ASSERT_TRUE(*moved);

    const auto row = [&](const QString& name) {
        for (const QVariant& shown : list.folders()) {
            if (shown.toMap()["name"] == name) {
                return shown.toMap();
            }
        }
        return QVariantMap();
    };
    EXPECT_EQ(row("Photos")["detail"], "2 files · your folder · ~/Photos");
    // Inbox shows 2: mine.txt, put there by hand, and .notes, hidden but moved there by Tandor.
    EXPECT_EQ(row("Inbox")["detail"], "2 files · to the pile in 7 days");
    EXPECT_EQ(row("Inbox")["finishEnabled"], true);

    // Once the moved file is gone, only the hand-placed file counts. Finishing is disabled because
    // nothing Tandor moved is left. reload is needed for the rows to see the change.
    std::filesystem::remove(inbox.path + "/.notes");
    list.reload();
    EXPECT_EQ(row("Inbox")["detail"], "1 file · to the pile in 7 days");
    EXPECT_EQ(row("Inbox")["finishEnabled"], false);
}

// A folder moved whole counts as one folder in its sorting folder's row, in
// both languages, where "Archive 3 files" held two files and a folder of 40.
TEST_F(SortingFolderListTest, AFolderMovedWholeIsAFolderInTheRow) {
    // Archive becomes the destination, so the whole Trip folder is moved into it below.
    ASSERT_TRUE(list.create(QStringLiteral("Archive"), QStringLiteral("keep"), 30));
    const std::string trip = folder("Trip");
    for (int index = 0; index < 40; ++index) {
        testing::writeFile(trip + "/photo" + std::to_string(index) + ".jpg", "a photo");
    }
    std::optional<bool> moved;
    sorting().move(trip, 280,
                   [&](std::optional<MoveRecord> record) { moved = record.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved.has_value(); }, 10'000));
    ASSERT_TRUE(*moved);
    const auto detail = [&] { return list.folders()[0].toMap()["detail"].toString(); };
    EXPECT_EQ(detail(), "1 folder · stays a folder");

    const std::string archive = sorting().folders()[0].path;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        testing::writeFile(archive + "/" + name, "a paper");
    }
    list.reload();
    // Two files and a folder mixed are "items": 2 + 1 = 3.
    EXPECT_EQ(detail(), "3 items · stays a folder");
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(detail(), "3 elementi · resta una cartella");
    std::filesystem::remove_all(archive + "/Trip");
    list.reload();
    EXPECT_EQ(detail(), "2 file · resta una cartella");
    // English is set back for the tests that follow.
    ui::Texts::setLanguage(QStringLiteral("en"));
}

// A moveTo fate with no target chosen yet is refused outright, and no folder is created.
TEST_F(SortingFolderListTest, MovingOnNeedsAChosenTarget) {
    EXPECT_FALSE(list.create(QStringLiteral("Inbox"), QStringLiteral("moveTo"), 30));
    EXPECT_TRUE(sorting().folders().empty());
}

}  // namespace
}  // namespace tandor
