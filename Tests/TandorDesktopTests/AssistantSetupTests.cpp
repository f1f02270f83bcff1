/*
 * Checks the assistant setup: the connection snippet for each client, how the running executable's
 * path is found, which stored proposals are offered, and the sheet model that shows them. A
 * snippet counts as right only when the reader that client uses hands back the exact executable
 * path. That reader is /bin/sh, Python's tomllib or nlohmann::json. Proposal tests write real
 * files into temporary homes and compare against sizes measured with lstat. Sheet tests build
 * AssistantSheetModel from a settings file, a proposal file, a home, an executable path, a clock
 * and a copy callback, then call reload or refresh and wait with QTest::qWaitFor, since reading
 * ends later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Assistant/AssistantProposalFilter.hpp"
#include "Assistant/AssistantSetup.hpp"
#include "Assistant/AssistantSheetModel.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorAssistant/AssistantProposalStore.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using AssistantSetup::Client;
using AssistantSetup::snippet;

// Executable paths that a careless quoting would cut short or turn into
// another command.
const std::vector<std::string> awkwardPaths = {
    "/opt/Tandor App/bin/tandor",     "/home/ann/it's mine/tandor",
    "/home/ann/say \"hi\"/tandor",    "/home/ann/back\\slash\\/tandor",
    "/home/ann/two\nlines/tandor",    "/home/ann/$(touch pwned)`id`/tandor",
    "/home/ann/tab\there\x7f/tandor",
};

// The words the shell passes to a stub "claude" that prints each of its
// arguments followed by a NUL.
std::vector<std::string> shellWords(const std::string& command) {
    // One fresh folder is both PATH and working directory, so "claude" resolves to the stub and
    // any file a leaked command creates lands where the pwned check looks.
    const testing::TemporaryFolder stubs;
    const std::string stub = stubs / "claude";
    // NUL ends each argument because no argument can contain it, so paths holding newlines or tabs
    // still split exactly.
    std::ofstream(stub) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done\n";
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    QProcess shell;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QString::fromStdString(stubs.path()));
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(QString::fromStdString(stubs.path()));
    // sh -c runs the snippet the way a user pasting it into a shell would.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdString(command)});
    EXPECT_TRUE(shell.waitForFinished(10'000));
    // The path with "$(touch pwned)" would create pwned in the working folder if the quoting let
    // the shell run the substitution.
    EXPECT_FALSE(std::filesystem::exists(stubs / "pwned"));
    const QByteArray output = shell.readAllStandardOutput();
    std::vector<std::string> words;
    for (const auto& word : output.split('\0')) {
        words.emplace_back(word.toStdString());
    }
    // Splitting "a\0b\0" on NUL gives "a", "b" and an empty last piece, which is dropped; empty
    // output gives one empty piece and so no words.
    words.pop_back();  // after the last NUL
    return words;
}

// The "command" of the tandor server, as Python's own TOML reader reads it.
std::string tomlCommand(const std::string& toml) {
    // tomllib, a real TOML parser, judges the escaping. The script also asserts args is ["--mcp"],
    // which shows up as a nonzero exit code below. The command is written as raw UTF-8 bytes so
    // the comparison is byte for byte.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, tomllib; table = tomllib.loads(sys.stdin.read()); "
                                 "sys.stdout.buffer.write(table['mcp_servers']['tandor']"
                                 "['command'].encode()); assert table['mcp_servers']['tandor']"
                                 "['args'] == ['--mcp']")});
    python.write(QByteArray::fromStdString(toml));
    // Closing stdin lets sys.stdin.read() reach end of input; otherwise Python would wait until
    // the timeout.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(10'000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

// Each awkward path goes through all three readers, and each must return it unchanged, as one
// argument placed just before --mcp.
TEST(AssistantSetup, EachSnippetNamesTheExactPathToItsOwnReader) {
    for (const auto& path : awkwardPaths) {
        EXPECT_THAT(
            shellWords(*snippet(Client::claudeCode, path)),
            ::testing::ElementsAre("mcp", "add", "--scope", "user", "tandor", "--", path, "--mcp"))
            << path;
        EXPECT_EQ(tomlCommand(*snippet(Client::codex, path)), path);
        const auto json = nlohmann::json::parse(*snippet(Client::claudeDesktop, path));
        EXPECT_EQ(json["mcpServers"]["tandor"]["command"], path);
        EXPECT_EQ(json["mcpServers"]["tandor"]["args"], nlohmann::json::array({"--mcp"}));
    }
}

// Exact texts for a plain path: single quotes in the shell command, a basic string in TOML, and
// JSON indented by two spaces.
TEST(AssistantSetup, APlainPathGivesTheTextsAsAppsDocumentThem) {
    const std::string path = "/usr/bin/tandor";
    EXPECT_EQ(*snippet(Client::claudeCode, path),
              "claude mcp add --scope user tandor -- '/usr/bin/tandor' --mcp");
    EXPECT_EQ(*snippet(Client::codex, path),
              "[mcp_servers.tandor]\ncommand = \"/usr/bin/tandor\"\nargs = [\"--mcp\"]");
    EXPECT_EQ(*snippet(Client::claudeDesktop, path),
              "{\n  \"mcpServers\": {\n    \"tandor\": {\n      \"command\": \"/usr/bin/tandor\",\n"
              "      \"args\": [\"--mcp\"]\n    }\n  }\n}");
}

TEST(AssistantSetup, APathThatIsNotUTF8GivesNoSnippetAndTheSheetSaysWhy) {
    // A lone 0xE9 byte with no continuation byte after it cannot be valid UTF-8.
    const std::string path = "/opt/caf\xe9/tandor";
    for (const auto client : AssistantSetup::allClients) {
        EXPECT_EQ(snippet(client, path), std::nullopt);
    }
    ui::Texts::setLanguage(QStringLiteral("en"));
    // The copy callback fails the test if called, so copySnippet with no snippet must not reach
    // it; the clock is left empty here.
    AssistantSheetModel model(
        {"/nowhere/assistant.json", "/nowhere/p.json", "/home/ann", path, {}, [](const QString&) {
             FAIL() << "nothing to copy";
         }});
    EXPECT_TRUE(model.snippet().isEmpty());
    EXPECT_THAT(model.snippetError().toStdString(), ::testing::HasSubstr("is not valid UTF-8"));
    model.copySnippet();
    EXPECT_FALSE(model.copied());
}

TEST(AssistantSetup, AReplacedExecutableIsNamedByItsPathAndAMovedOneBySayingSo) {
    const testing::TemporaryFolder folder;
    testing::writeFile(folder / "tandor", "the upgrade");
    testing::writeFile(folder / "odd (deleted)", "still here");
    using AssistantSetup::runningExecutable;
    // A " (deleted)" suffix is dropped when the path without it exists. A real file whose name
    // ends that way is kept as it is, and a path with neither gives nullopt.
    EXPECT_EQ(runningExecutable(folder / "tandor"), folder / "tandor");
    EXPECT_EQ(runningExecutable(folder / "tandor (deleted)"), folder / "tandor");
    EXPECT_EQ(runningExecutable(folder / "odd (deleted)"), folder / "odd (deleted)");
    EXPECT_EQ(runningExecutable(folder / "gone (deleted)"), std::nullopt);

    ui::Texts::setLanguage(QStringLiteral("en"));
    // No executable path stands for one that could not be found; the sheet then explains and
    // offers nothing to copy.
    AssistantSheetModel model({"/nowhere/assistant.json",
                               "/nowhere/p.json",
                               "/home/ann",
                               std::nullopt,
                               {},
                               [](const QString&) { FAIL() << "nothing to copy"; }});
    EXPECT_TRUE(model.snippet().isEmpty());
    EXPECT_THAT(model.snippetError().toStdString(), ::testing::HasSubstr("moved or removed"));
    model.copySnippet();
    EXPECT_FALSE(model.copied());
}

// Every proposal made here has the reason "old" and is proposed now; only path and claimed bytes
// vary.
AssistantProposal proposal(std::string path, std::int64_t bytes) {
    return {std::move(path), bytes, "old", std::chrono::system_clock::now()};
}

std::vector<std::string> pathsOf(const std::vector<AssistantProposal>& proposals) {
    std::vector<std::string> paths;
    for (const auto& each : proposals) {
        paths.push_back(each.path);
    }
    return paths;
}

// The proposal file is anyone's to write: only what the assistant server could
// have proposed is offered.
TEST(AssistantProposalFilter, OffersOnlyExistingPathsInsideTheHomeLargestFirst) {
    const testing::FixtureHome home;
    const testing::TemporaryFolder outside;
    testing::writeFile(home / "a.bin", "a");
    testing::writeFile(home / "b.bin", std::string(10'000, 'b'));
    testing::writeFile(home / "c.bin", "c");
    testing::writeFile(outside / "secret", "s");
    // A link out of the home must be refused, while a link to a file inside it is offered.
    std::filesystem::create_symlink(outside / "secret", home / "link-out");
    std::filesystem::create_symlink(home / "a.bin", home / "link-in");
    std::filesystem::create_directories(home / ".local/share/Tandor");

    // The refused entries claim 9, more than b's 7, so a refused entry would lead the list if it
    // slipped through. They are a missing file, the home itself, a path back into the home through
    // "..", a path outside, an embedded NUL, a relative name and the app's own data folder. b
    // takes the most disk space and leads.
    const std::vector<AssistantProposal> stored = {
        proposal(home / "a.bin", 5),
        proposal(home / "missing.bin", 9),
        proposal(home / "b.bin", 7),
        proposal(home / "c.bin", 5),
        proposal(home / "link-out", 9),
        proposal(home / "link-in", 1),
        proposal(home.path(), 9),
        proposal(home / "../" + std::filesystem::path(home.path()).filename().string() + "/a.bin",
                 9),
        proposal(outside / "secret", 9),
        proposal(home / "a.bin" + std::string(1, '\0') + "x", 9),
        proposal("a.bin", 9),
        proposal(home / ".local/share/Tandor", 9),
    };
    EXPECT_THAT(
        pathsOf(AssistantProposalFilter::offered(stored, home.path())),
        ::testing::ElementsAre(home / "b.bin", home / "a.bin", home / "c.bin", home / "link-in"));
}

// st_blocks counts 512-byte units whatever the filesystem's block size; lstat measures a link
// itself, not its target.
std::int64_t allocatedBytes(const std::string& path) {
    struct stat item {};
    EXPECT_EQ(::lstat(path.c_str(), &item), 0) << path;
    return item.st_blocks * 512;
}

// The file's word on sizes is not taken: a file shows what it takes on the
// disk, a folder what everything in it takes (its folders included),
// whatever either claims. A path stored twice shows once, as first stored.
TEST(AssistantProposalFilter, SizesComeFromTheDiskAndAPathStoredTwiceShowsOnce) {
    const testing::FixtureHome home;
    testing::writeFile(home / "small.bin", "x");
    const std::vector<std::string> documents = {home / "docs/a.pdf", home / "docs/b.pdf",
                                                home / "docs/old/c.pdf"};
    std::int64_t documentBytes = 0;
    for (const auto& document : documents) {
        // 1 << 20 is 1,048,576 bytes per document, so the folder clearly outweighs the one-byte
        // file.
        testing::writeFile(document, std::string(1 << 20, 'd'));
        documentBytes += allocatedBytes(document);
    }
    // The folders' own blocks count too, as du counts them.
    documentBytes += allocatedBytes(home / "docs") + allocatedBytes(home / "docs/old");
    // The largest int64 as a claim shows the claim is ignored even at the extreme, rather than
    // sorting first.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    AssistantProposal first = proposal(home / "small.bin", most);
    first.reason = "First.";
    AssistantProposal again = proposal(home / "small.bin", 3);
    again.reason = "Again.";

    // One claim below the real size and one far above; both must yield the disk total.
    for (const std::int64_t claimed : {std::int64_t{1'022}, most}) {
        const auto offered = AssistantProposalFilter::offered(
            {first, again, proposal(home / "docs", claimed)}, home.path());
        // docs leads although small.bin's first entry claims the maximum, so the order follows
        // disk sizes; the duplicate small.bin keeps the first entry's reason.
        ASSERT_EQ(pathsOf(offered), (std::vector<std::string>{home / "docs", home / "small.bin"}))
            << claimed;
        EXPECT_EQ(offered[0].bytes, documentBytes) << claimed;
        EXPECT_EQ(offered[1].bytes, allocatedBytes(home / "small.bin"));
        EXPECT_EQ(offered[1].reason, "First.");
    }
}

TEST(AssistantSheetModel, AFailedWriteShowsWhatTheFileHoldsAndWhy) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    const testing::TemporaryFolder folder;
    testing::writeFile(folder / "not-a-folder", "x");
    // not-a-folder is a regular file, so the settings file beneath it cannot be written;
    // setEnabled must report that and leave the switch off.
    AssistantSheetModel model({folder / "not-a-folder/assistant.json", folder / "p.json",
                               folder.path(), "/usr/bin/tandor",
                               [] { return std::chrono::system_clock::now(); }, nullptr});
    model.setEnabled(true);
    EXPECT_FALSE(model.enabled());
    EXPECT_THAT(model.switchError().toStdString(),
                ::testing::StartsWith("The switch could not be saved: "));

    AssistantSheetModel writable({folder / "assistant.json", folder / "p.json", folder.path(),
                                  "/usr/bin/tandor",
                                  [] { return std::chrono::system_clock::now(); }, nullptr});
    writable.setEnabled(true);
    EXPECT_TRUE(writable.enabled());
    EXPECT_TRUE(writable.switchError().isEmpty());
    // Reading the file back confirms the switch was saved, not only held in the model.
    EXPECT_TRUE(AssistantSettings::load(folder / "assistant.json").enabled);
}

TEST(AssistantSheetModel, AddingEveryProposalAnnouncesThePileOnce) {
    const testing::SettingsFolder settings;
    const testing::TemporaryFolder home;
    const auto now = std::chrono::system_clock::now();
    std::vector<AssistantProposal> proposals;
    for (const std::string name : {"a.bin", "b.bin", "c.bin"}) {
        testing::writeFile(home / name, "x");
        proposals.push_back({home / name, 1, "Old.", now});
    }
    // The model reads the store later, so the test waits until all three proposals are counted.
    AssistantProposalStore(home / "p.json").add(proposals);
    ScanModel scan;
    AssistantSheetModel model({home / "assistant.json", home / "p.json", home.path(),
                               "/usr/bin/tandor", [now] { return now; }, nullptr});
    model.setScanModel(&scan);
    model.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.proposalCount() == 3; }, 5000));

    // Adding three proposals must emit one changed signal for the whole pile, not one per entry.
    const QSignalSpy announced(scan.pile(), &PileModel::changed);
    model.addAllToPile();
    EXPECT_EQ(scan.pile()->count(), 3);
    EXPECT_EQ(announced.count(), 1);
}

// "Add all to pile" is one action: one Undo takes every proposal back and
// returns the pick that a proposed folder had absorbed.
TEST(AssistantSheetModel, AddingEveryProposalIsTakenBackByOneUndo) {
    const testing::SettingsFolder settings;
    const testing::TemporaryFolder home;
    const auto now = std::chrono::system_clock::now();
    testing::writeFile(home / "old/a.bin", "a");
    testing::writeFile(home / "b.bin", "b");
    AssistantProposalStore(home / "p.json")
        .add({{home / "old", 1, "Old.", now}, {home / "b.bin", 1, "Old.", now}});
    ScanModel scan;
    AssistantSheetModel model({home / "assistant.json", home / "p.json", home.path(),
                               "/usr/bin/tandor", [now] { return now; }, nullptr});
    model.setScanModel(&scan);
    model.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.proposalCount() == 2; }, 5000));
    // A pick inside the proposed folder "old"; adding the folder absorbs it, which is why the pile
    // holds 2 afterwards rather than 3.
    ASSERT_TRUE(scan.pile()->add({home / "old/a.bin", 1, std::nullopt}));

    model.addAllToPile();
    ASSERT_EQ(scan.pile()->count(), 2);
    // One undo removes both added proposals and brings back old/a.bin as the only entry.
    scan.pile()->undoLastAddition();
    ASSERT_EQ(scan.pile()->count(), 1);
    EXPECT_EQ(scan.pile()->entries().entries()[0].path, home / "old/a.bin");
}

// The proposals the sheet shows once its first read is done.
std::vector<std::string> shownPaths(const std::string& home, const std::string& proposals) {
    AssistantSheetModel model({home + "/assistant.json", proposals, home, "/usr/bin/tandor",
                               [] { return std::chrono::system_clock::now(); }, nullptr});
    model.reload();
    // Waiting on isReading instead of a count also works when nothing is to be shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isReading(); }, 5000));
    return pathsOf(model.proposals());
}

// A long proposal file is not read again every few seconds for nothing: the
// timer reads it again only once it changed.
TEST(AssistantSheetModel, TheProposalsAreReadAgainOnlyWhenTheirFileChanged) {
    const testing::TemporaryFolder home;
    testing::writeFile(home / "a.bin", "a");
    testing::writeFile(home / "b.bin", "b");
    const AssistantProposalStore store(home / "p.json");
    store.add({proposal(home / "a.bin", 1)});
    AssistantSheetModel model({home / "assistant.json", home / "p.json", home.path(),
                               "/usr/bin/tandor", [] { return std::chrono::system_clock::now(); },
                               nullptr});
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.proposalCount() == 1; }, 5000));

    // The file is unchanged, so this refresh starts no read and isReading is false at once.
    model.refresh();
    EXPECT_FALSE(model.isReading());

    store.add({proposal(home / "b.bin", 1)});
    // After the store changed the file, refresh starts reading at once, and the second proposal
    // arrives.
    model.refresh();
    EXPECT_TRUE(model.isReading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.proposalCount() == 2; }, 5000));
}

TEST(AssistantSheetModel, AHomeWrittenWithATrailingSlashStillShowsItsProposals) {
    const testing::TemporaryFolder home;
    testing::writeFile(home / "a.bin", "a");
    AssistantProposalStore(home / "p.json").add({proposal(home / "a.bin", 1)});
    // With "/" appended the home must still match home/a.bin, which is written without a double
    // slash.
    EXPECT_THAT(shownPaths(home.path() + "/", home / "p.json"),
                ::testing::ElementsAre(home / "a.bin"));
}

// Another program may write the file: what the proposal tool would not write is
// left out, and reading leaves the file as it is.
TEST(AssistantSheetModel, OnlyWellFormedProposalsShowAndTheFileStaysAsWritten) {
    const testing::TemporaryFolder home;
    nlohmann::json stored = nlohmann::json::array();
    const auto store = [&](const std::string& name, std::int64_t bytes, const std::string& reason) {
        testing::writeFile(home / name, "x");
        stored.push_back({{"bytes", bytes},
                          {"path", home / name},
                          {"proposedAt", "2026-01-02T03:04:05Z"},
                          {"reason", reason}});
    };
    // A negative size, an empty reason, a reason of only white space and one of
    // maximumReasonLength + 1 are all left out; exactly maximumReasonLength and a size of 0 are
    // kept.
    store("negative.bin", -8'999'999'999'999'999'995, "Old.");
    store("empty-reason.bin", 5, "");
    store("blank-reason.bin", 5, " \n\t");
    store("long-reason.bin", 5, std::string(maximumReasonLength + 1, 'x'));
    store("longest-reason.bin", 5, std::string(maximumReasonLength, 'x'));
    store("empty.bin", 0, "Nothing in it.");
    // Dumped with two-space indent; the same bytes are compared after reading to show the file was
    // not rewritten.
    const std::string contents = stored.dump(2);
    testing::writeFile(home / "p.json", contents);

    EXPECT_THAT(shownPaths(home.path(), home / "p.json"),
                ::testing::ElementsAre(home / "longest-reason.bin", home / "empty.bin"));
    EXPECT_EQ(testing::contentsOf(home / "p.json"), contents);
}

TEST(AssistantSheetModel, CopiedHoldsUntilAnotherAppIsChosen) {
    std::vector<QString> copied;
    AssistantSheetModel model({"/nowhere/assistant.json",
                               "/nowhere/p.json",
                               "/home/ann",
                               "/usr/bin/tandor",
                               {},
                               [&](const QString& text) { copied.push_back(text); }});
    // Index 1 is the Codex client, as the copied text shows; choosing index 1 again keeps copied
    // true, and only index 2 clears it.
    model.setClient(1);
    model.copySnippet();
    EXPECT_TRUE(model.copied());
    EXPECT_THAT(copied, ::testing::ElementsAre(
                            QString::fromStdString(*snippet(Client::codex, "/usr/bin/tandor"))));
    model.setClient(1);
    EXPECT_TRUE(model.copied());
    model.setClient(2);
    EXPECT_FALSE(model.copied());
}

}  // namespace
}  // namespace tandor
