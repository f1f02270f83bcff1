/*
 * Drives the assistant's tools against a fixture home folder: disk overview, folder contents,
 * storage categories, cleanup suggestions, the rule table and proposals for the pile. The tools
 * are called both directly and through the server's tools/call and tools/list lines. SetUp fills
 * the home with preallocated files of known sizes, so orderings by size are fixed. Scans are
 * counted from their standard-error line, to check that answers share one scan until refresh is
 * asked for. Tool failures surface as ToolError. Proposal tests read the store file back to see
 * what was kept and what was refused.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "TandorAssistant/TandorAssistant.hpp"
#include "TandorAssistant/ToolError.hpp"
#include "TandorCore/Paths.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Tmpfs.hpp"

namespace tandor {
namespace {

using testing::FixtureHome;
namespace fs = std::filesystem;

// A file whose blocks are allocated without writing them, so fixtures of
// tens of megabytes stay quick. daysOld moves its modification date back.
void makeFile(const std::string& path, off_t bytes, int daysOld = 0) {
    // Creates any missing parent folders first, so fixtures can name deep paths directly.
    fs::create_directories(fs::path(path).parent_path());
    const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0) << path;
    if (bytes > 0) {
        // posix_fallocate reports failure through its return value rather than errno, so success
        // is exactly 0.
        ASSERT_EQ(::posix_fallocate(descriptor, 0, bytes), 0) << path;
    }
    ::close(descriptor);
    if (daysOld > 0) {
        // Moves the current modification time back by whole days: a daysOld of 60 sets it 1440
        // hours earlier.
        const auto when = fs::last_write_time(path) - std::chrono::hours(24 * daysOld);
        fs::last_write_time(path, when);
    }
}

class AssistantToolsTests : public ::testing::Test {
  protected:
    FixtureHome home;
    // The store file sits in the shared support folder inside the fixture home, where the
    // assistant is later read back from.
    std::string proposalFile = home / ".local/share/Tandor/assistant-proposals.json";
    TandorAssistant assistant{home.path(), AssistantProposalStore(proposalFile)};

    // Sizes fix the order: .npm holds 60 MB; Stack holds 30 files of 1,000,000 plus index × 4096
    // bytes, 31,781,760 in all; Downloads totals 15.4 MB; Projects about 3 MB. That comes to about
    // 110 MB. small.txt stays under 1 MB, the Stack files all differ in size, and Empty holds no
    // file.
    void SetUp() override {
        makeFile(home / ".npm/_cacache/content/blob", 60'000'000);
        makeFile(home / "Downloads/old.dmg", 12'000'000, 60);
        makeFile(home / "Downloads/big.bin", 2'000'000);
        makeFile(home / "Downloads/small.txt", 200'000);
        makeFile(home / "Downloads/caf\xe9.bin", 1'200'000);
        makeFile(home / "Projects/site/package.json", 20);
        makeFile(home / "Projects/site/node_modules/lib.js", 3'000'000);
        for (int index = 0; index < 30; ++index) {
            makeFile(home / ("Stack/file" + std::to_string(index)), 1'000'000 + index * 4096);
        }
        fs::create_directories(home / "Empty");
    }

    // Runs the call and returns the ToolError's description, or <no failure> when it returns
    // normally; any other exception passes through to fail the test.
    static std::string failure(const std::function<void()>& call) {
        try {
            call();
        } catch (const ToolError& error) {
            return error.description();
        }
        return "<no failure>";
    }

    // The number of scans the calls made, by their line on standard error.
    static int scansDuring(const std::function<void()>& calls) {
        ::testing::internal::CaptureStderr();
        calls();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Searching again from one past each match counts every scanning line, however many the
        // calls print.
        int count = 0;
        for (auto at = said.find("tandor: scanning "); at != std::string::npos;
             at = said.find("tandor: scanning ", at + 1)) {
            ++count;
        }
        return count;
    }
};

// Length of the array under key; the answer must hold that key as an array.
std::size_t count(const JSONValue& answer, const char* key) {
    return answer[key]->arrayValue()->size();
}

// The first call scans the whole home. The second, for ~/Downloads, is answered from that same
// scan, so only one scanning line appears. With top 2 the biggest children are .npm at 60 MB, then
// Stack at about 31.8 MB.
TEST_F(AssistantToolsTests, OverviewAnswersTotalsAndTheBiggestChildrenFromOneScan) {
    JSONValue answer;
    JSONValue downloads;
    EXPECT_EQ(scansDuring([&] {
                  answer = assistant.overview(JSONValue::object({{"top", 2}}));
                  downloads = assistant.overview(JSONValue::object({{"path", "~/Downloads"}}));
              }),
              1);
    EXPECT_EQ(*answer["path"], JSONValue(home.path()));
    EXPECT_EQ(*answer["unreadableFolders"], JSONValue(0));
    const auto& biggest = *answer["biggest"]->arrayValue();
    ASSERT_EQ(biggest.size(), 2U);
    EXPECT_EQ(*biggest[0]["path"], JSONValue(home / ".npm"));
    EXPECT_EQ(*biggest[1]["path"], JSONValue(home / "Stack"));
    EXPECT_GE(*answer["bytes"]->intValue(), 108'000'000);
    // Downloads holds four files, but small.txt is under 1 MB, so three children are listed.
    EXPECT_EQ(count(downloads, "biggest"), 3U) << "old.dmg, big.bin and the escaped name";

    // A single file has no children and counts as one file; a refresh forces exactly one new scan.
    const auto one = assistant.overview(JSONValue::object({{"path", "~/Downloads/big.bin"}}));
    EXPECT_EQ(count(one, "biggest"), 0U);
    EXPECT_EQ(*one["files"], JSONValue(1));
    EXPECT_EQ(scansDuring([&] { assistant.overview(JSONValue::object({{"refresh", true}})); }), 1);
}

// Integral numbers are clamped: 0, -5 and 1.0 list one child, and 7 lists seven. A fractional
// number, a string, a boolean or a value out of integer range such as ±1e300 gives the default of
// 25. 250 lists 30 only because Stack holds 30 files.
TEST_F(AssistantToolsTests, TopIsClampedIntoRangeOrDefaulted) {
    const struct {
        JSONValue top;
        std::size_t listed;
    } cases[] = {
        {0, 1},
        {-5, 1},
        {JSONValue::number(1.0), 1},
        {7, 7},
        {JSONValue::number(2.5), 25},
        {250, 30},
        {"7", 25},
        {JSONValue::number(1e300), 25},
        {JSONValue::number(-1e300), 25},
        {true, 25},
    };
    for (const auto& each : cases) {
        const auto answer =
            assistant.folderContents(JSONValue::object({{"path", "~/Stack"}, {"top", each.top}}));
        EXPECT_EQ(count(answer, "children"), each.listed) << each.top.text(false);
    }
    const auto defaulted = assistant.folderContents(JSONValue::object({{"path", "~/Stack"}}));
    // With the default 25 of Stack's 30 files listed, moreChildren reports the 5 left out.
    EXPECT_EQ(*defaulted["moreChildren"], JSONValue(5));
}

// A path that is not a string, a refresh that is not a boolean, and arguments that are not an
// object are all treated as absent, so the overview falls back to the whole home.
TEST_F(AssistantToolsTests, ArgumentsOfTheWrongTypeCountAsMissing) {
    for (const auto& arguments : {JSONValue::object({{"path", 5}, {"refresh", "yes"}}),
                                  JSONValue::array({"~/Downloads"}), JSONValue(nullptr)}) {
        EXPECT_EQ(*assistant.overview(arguments)["path"], JSONValue(home.path()))
            << arguments.text(false);
    }
}

// After one full scan, small.txt is not in the tree because it is under 1 MB, and the message says
// so.
TEST_F(AssistantToolsTests, FolderContentsFindsOnlyWhatTheScanKept) {
    assistant.overview(JSONValue::object({}));
    EXPECT_EQ(failure([&] {
                  assistant.folderContents(JSONValue::object({{"path", "~/Downloads/small.txt"}}));
              }),
              "Nothing found at " + home / "Downloads/small.txt" + ", or it is under 1 MB.");
    const auto listed = assistant.folderContents(JSONValue::object({{"path", "~/Downloads"}}));
    const auto& children = *listed["children"]->arrayValue();
    ASSERT_EQ(children.size(), 3U);
    // The third child by size, at 1.2 MB, is the name holding a byte outside ASCII. It comes back
    // escaped: a leading NUL marks the form, and the byte is written as a percent sign and hex
    // digits.
    const std::string escaped = *children[2]["path"]->stringValue();
    EXPECT_EQ(escaped, std::string(1, '\0') + home / "Downloads/caf%E9.bin");
    EXPECT_EQ(*assistant.overview(JSONValue::object({{"path", escaped}}))["bytes"],
              *children[2]["bytes"])
        << "the escaped form is accepted back";

    // A folder created after the scan is unknown, and the message has no size clause, until a
    // refresh scans it.
    fs::create_directories(home / "Later");
    EXPECT_EQ(failure([&] {
                  assistant.overview(JSONValue::object({{"path", "~/Later"}}));
              }),
              "Nothing found at " + home / "Later" + ".");
    assistant.overview(JSONValue::object({{"path", "~/Later"}, {"refresh", true}}));
}

// An absolute path elsewhere, a tilde path climbing out, a symlink in the home pointing out, and a
// relative path all fail; only failure is checked, not the message.
TEST_F(AssistantToolsTests, PathsOutsideTheHomeFolderAreRefused) {
    fs::create_symlink("/etc", home / "etc-link");
    for (const char* path : {"/etc", "~/../..", "~/etc-link", "relative"}) {
        EXPECT_NE(failure([&] {
                      assistant.overview(JSONValue::object({{"path", path}}));
                  }),
                  "<no failure>")
            << path;
    }
}

// guarded swaps in a scan function that records and rejects any path holding a NUL and passes
// every other path to the real disk scan. A check that came after the scan would leave an entry in
// scannedWithNul.
TEST_F(AssistantToolsTests, PathsHoldingANulAreRefusedByEveryToolAndNeverScanned) {
    using namespace std::string_literals;
    makeFile(home / "docs/a.txt", 10);
    std::vector<std::string> scannedWithNul;
    TandorAssistant guarded{home.path(), AssistantProposalStore(proposalFile),
                            [] { return Date{}; },
                            [&](const std::string& path) {
                                if (paths::holdsNul(path)) {
                                    // The disk scan would read the path only up to the NUL.
                                    scannedWithNul.push_back(path);
                                    throw std::runtime_error("scanned a path holding a NUL");
                                }
                                return TandorAssistant::diskScan(path);
                            }};
    const auto server = guarded.server("9.9", [] { return true; });
    // Each call wraps the tool name and arguments in one tools/call request line, then decodes the
    // response and copies out its result.
    const auto call = [&](const char* tool, JSONValue arguments) {
        const auto request = JSONValue::object(
            {{"id", 1},
             {"method", "tools/call"},
             {"params", JSONValue::object({{"name", tool}, {"arguments", std::move(arguments)}})}});
        return JSONValue(*JSONValue::decode(*server.handleLine(request.text(false)))["result"]);
    };
    const auto textOf = [](const JSONValue& result) {
        return *(*(*result["content"]).arrayValue())[0]["text"]->stringValue();
    };
    const std::string refusal = "A path cannot hold a NUL character.";
    // docsWithNul holds a raw NUL inside an absolute path. escapedWithNul uses the escaped form,
    // whose %00 stands for a NUL byte. Both must be refused.
    const std::string docsWithNul = home / "docs\0"s;
    const std::string escapedWithNul = "\0"s + home / "docs%00";
    const struct {
        const char* tool;
        JSONValue arguments;
    } cases[] = {
        {"disk_overview", JSONValue::object({{"path", "~/\0"s}, {"refresh", true}})},
        {"disk_overview", JSONValue::object({{"path", escapedWithNul}, {"refresh", true}})},
        {"folder_contents", JSONValue::object({{"path", docsWithNul}})},
        {"storage_categories", JSONValue::object({{"path", "~/\0"s}, {"refresh", true}})},
        {"cleanup_suggestions", JSONValue::object({{"path", "~/docs\0/a.txt"s}})},
    };
    // Each tool answers with isError set and the refusal as the text of its first content item,
    // not with a protocol error.
    for (const auto& each : cases) {
        const auto result = call(each.tool, each.arguments);
        EXPECT_EQ(*result["isError"], JSONValue(true)) << each.tool;
        EXPECT_EQ(textOf(result), refusal) << each.tool;
    }

    const auto item = [](const std::string& path) {
        return JSONValue::object({{"path", path}, {"reason", "old"}});
    };
    // propose_for_pile refuses item by item: both items are listed with the refusal and none is
    // stored. The proposal file is never created, and no scan ever saw a NUL.
    const auto proposed =
        call("propose_for_pile",
             JSONValue::object(
                 {{"items", JSONValue::array({item(docsWithNul), item(escapedWithNul)})}}));
    const auto answer = JSONValue::decode(textOf(proposed));
    EXPECT_EQ(*answer["proposed"], JSONValue(0));
    EXPECT_EQ(answer["refused"]->text(false),
              JSONValue::array({JSONValue::object({{"path", docsWithNul}, {"why", refusal}}),
                                JSONValue::object({{"path", escapedWithNul}, {"why", refusal}})})
                  .text(false));
    EXPECT_FALSE(fs::exists(proposalFile));
    EXPECT_EQ(scannedWithNul, std::vector<std::string>{});
}

// top 1 limits each kind's owners and largest lists to at most one entry each, and every kind
// carries a title.
TEST_F(AssistantToolsTests, CategoriesGroupBytesByKind) {
    const auto answer = assistant.categories(JSONValue::object({{"top", 1}}));
    const auto& kinds = *answer["kinds"]->arrayValue();
    ASSERT_FALSE(kinds.empty());
    for (const auto& kind : kinds) {
        EXPECT_LE(kind["owners"]->arrayValue()->size(), 1U);
        EXPECT_LE(kind["largest"]->arrayValue()->size(), 1U);
        EXPECT_NE(kind["title"], nullptr);
    }
    // An empty folder holds no file, only its own blocks, which count as other.
    const auto empty = assistant.categories(JSONValue::object({{"path", "~/Empty"}}));
    for (const auto& kind : *empty["kinds"]->arrayValue()) {
        EXPECT_EQ(*kind["kind"], JSONValue("other"));
        EXPECT_EQ(*kind["bytes"], JSONValue(testing::allocatedBytes(home / "Empty")));
    }
}

// The kind of ~/.cargo, ~/.nvm and the like is named for what it is here.
TEST_F(AssistantToolsTests, CategoriesCallTheToolchainsDeveloperTools) {
    // The toolchain folder made here must be reported under the developerTools kind, whose title
    // appears once as Developer tools.
    makeFile(home / ".cargo/bin/cargo", 4'000'000);
    const auto answer = assistant.categories(JSONValue::object({}));
    std::vector<std::string> titles;
    for (const auto& kind : *answer["kinds"]->arrayValue()) {
        if (*kind["kind"] == JSONValue("developerTools")) {
            titles.push_back(*kind["title"]->stringValue());
        }
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Developer tools"});
}

// safety 3 must yield at least two suggestions, and more than regenerable alone. Filtering by
// regenerable keeps only that level. An items_per_suggestion of 0 still lists one item each.
// recoverableBytes equals the sum of the listed suggestions' bytes.
TEST_F(AssistantToolsTests, SuggestionsFilterBySafetyAndCutTheirItems) {
    const auto all = assistant.suggestions(JSONValue::object({{"safety", 3}}));
    ASSERT_GE(count(all, "suggestions"), 2U);
    const auto regenerable = assistant.suggestions(
        JSONValue::object({{"safety", "regenerable"}, {"items_per_suggestion", 0}}));
    std::int64_t sum = 0;
    for (const auto& suggestion : *regenerable["suggestions"]->arrayValue()) {
        EXPECT_EQ(*suggestion["safety"], JSONValue("regenerable"));
        EXPECT_EQ(suggestion["items"]->arrayValue()->size(), 1U);
        sum += *suggestion["bytes"]->intValue();
    }
    EXPECT_EQ(*regenerable["recoverableBytes"], JSONValue(sum));
    EXPECT_LT(count(regenerable, "suggestions"), count(all, "suggestions"));
    // Safety names are matched exactly, so a capitalised name is unknown. Stack matches no rule,
    // so nothing is recoverable there.
    EXPECT_EQ(failure([&] {
                  assistant.suggestions(JSONValue::object({{"safety", "Regenerable"}}));
              }),
              "Unknown safety level Regenerable.");
    const auto none = assistant.suggestions(JSONValue::object({{"path", "~/Stack"}}));
    EXPECT_EQ(*none["recoverable"], JSONValue("0 bytes"));
}

// The suggestions look in the places of the assistant's home: its cache
// folder and its localised Downloads. Like the installed applications, the
// packages dpkg lists (bash is on every Debian system) are left out.
TEST_F(AssistantToolsTests, SuggestionsFindTheLinuxPlacesOfTheHome) {
    // The cache folder is moved below the fixture, and user-dirs.dirs names a localised downloads
    // folder that uses $HOME for expansion.
    testing::EnvironmentOverride environment;
    environment.set("XDG_CACHE_HOME", home / "Cache");
    testing::writeFile(home / ".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\n");
    makeFile(home / "Cache/mozilla/cache2/entry", 60'000'000);
    makeFile(home / "Cache/huggingface/hub/model", 60'000'000);
    makeFile(home / "Scaricati/tool_1.0_amd64.deb", 12'000'000, 40);
    makeFile(home / "Scaricati/bash_9.9.9-1_amd64.deb", 12'000'000);

    const auto answer = assistant.suggestions(JSONValue::object({}));
    // Collects every suggestion's item paths by rule id; a rule that never appears reads back as
    // an empty list.
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& suggestion : *answer["suggestions"]->arrayValue()) {
        auto& paths = found[*suggestion["rule"]->stringValue()];
        for (const auto& item : *suggestion["items"]->arrayValue()) {
            paths.push_back(*item["path"]->stringValue());
        }
    }
    const auto under = [this](const std::string& relative) {
        return std::vector<std::string>{home / relative};
    };
    EXPECT_EQ(found["cache.user"], under("Cache/mozilla"));
    EXPECT_EQ(found["ai.huggingface"], under("Cache/huggingface"));
    // The fixture's Downloads still counts, as a Mac names it.
    EXPECT_EQ(found["downloads.installers"],
              (std::vector<std::string>{home / "Scaricati/tool_1.0_amd64.deb",
                                        home / "Downloads/old.dmg"}));
    EXPECT_FALSE(found.contains("installers.installedApps"));
}

// The table holds 28 rules in a fixed order, starting with xcode.derivedData, and at least one
// rule has no howToRecover key at all.
TEST_F(AssistantToolsTests, RulesAreTheBuiltInTable) {
    const auto rules = TandorAssistant::rules();
    ASSERT_EQ(rules.arrayValue()->size(), 28U);
    EXPECT_EQ(*(*rules.arrayValue())[0]["id"], JSONValue("xcode.derivedData"));
    const auto withoutRecovery =
        std::count_if(rules.arrayValue()->begin(), rules.arrayValue()->end(),
                      [](const JSONValue& rule) { return rule["howToRecover"] == nullptr; });
    EXPECT_GT(withoutRecovery, 0);
}

// A missing items key, an items that is not an array and an empty array all fail the whole call
// with one message, and so do 201 items. Yet 200 empty objects pass the count: each is refused for
// itself and the store file is never created.
TEST_F(AssistantToolsTests, ProposeRefusesTheWholeCallForTooFewOrTooManyItems) {
    const auto many = [](std::size_t size) {
        return JSONValue::object({{"items", JSONValue::Array(size, JSONValue::object({}))}});
    };
    const std::string none = "Give at least one item with a path and a reason.";
    for (const auto& arguments :
         {JSONValue::object({}), JSONValue::object({{"items", "x"}}), many(0)}) {
        EXPECT_EQ(failure([&] { assistant.propose(arguments); }), none);
    }
    EXPECT_EQ(failure([&] { assistant.propose(many(201)); }), "At most 200 items at a time.");
    EXPECT_EQ(count(assistant.propose(many(200)), "refused"), 200U);
    EXPECT_FALSE(fs::exists(proposalFile)) << "all refused: the store is not touched";
}

// The scan runs before ~/Later exists, so Later is accepted only by measuring it from disk. Three
// items are stored, in input order: big.bin with its reason trimmed, small.txt with its
// 300-character reason cut to 200, and Later.
TEST_F(AssistantToolsTests, ProposeChecksEachItemAndStoresTheRest) {
    assistant.overview(JSONValue::object({}));
    fs::create_directories(home / "Later/inner");
    makeFile(home / "Later/inner/data", 3'000'000);
    fs::create_symlink("/etc", home / "etc-link");
    const std::string longReason(300, 'r');
    const auto item = [](JSONValue path, JSONValue reason) {
        return JSONValue::object({{"path", std::move(path)}, {"reason", std::move(reason)}});
    };
    const auto answer = assistant.propose(
        JSONValue::object({{"items", JSONValue::array({
                                         item("~/Downloads/big.bin", "  An old download.  "),
                                         item("~/Downloads/small.txt", longReason),
                                         item("~/Later", "new folder"),
                                         JSONValue::object({{"reason", "no path"}}),
                                         item("/etc/passwd", "outside"),
                                         item("~/etc-link/passwd", "outside by a link"),
                                         item("Downloads/big.bin", "relative"),
                                         item("~/Downloads/old.dmg", " \n "),
                                         item("~/Downloads/gone.bin", "missing"),
                                         item(5, "not a string"),
                                     })}}));
    // Refusals keep input order. An item without a path and one whose path is not a string both
    // show an empty path and the home-folder message. The symlink leading out counts as outside, a
    // relative path gets an example, a whitespace-only reason is missing, and a nonexistent file
    // is not found.
    EXPECT_EQ(*answer["proposed"], JSONValue(3));
    const std::string outside = "Tandor only looks inside " + home.path() + ".";
    EXPECT_EQ(*answer["refused"],
              JSONValue::array({
                  JSONValue::object(
                      {{"path", ""}, {"why", "The home folder itself cannot be proposed."}}),
                  JSONValue::object({{"path", "/etc/passwd"}, {"why", outside}}),
                  JSONValue::object({{"path", "~/etc-link/passwd"}, {"why", outside}}),
                  JSONValue::object({{"path", "Downloads/big.bin"},
                                     {"why", "Use an absolute path, for example " + home.path() +
                                                 "/Downloads."}}),
                  JSONValue::object({{"path", "~/Downloads/old.dmg"}, {"why", "Missing reason."}}),
                  JSONValue::object({{"path", "~/Downloads/gone.bin"}, {"why", "Not found."}}),
                  JSONValue::object(
                      {{"path", ""}, {"why", "The home folder itself cannot be proposed."}}),
              }));
    EXPECT_NE(answer["note"], nullptr);

    const auto stored = AssistantProposalStore(proposalFile).load();
    ASSERT_EQ(stored.size(), 3U);
    EXPECT_EQ(stored[0].path, home / "Downloads/big.bin");
    EXPECT_EQ(stored[0].reason, "An old download.");
    EXPECT_EQ(stored[1].reason, std::string(200, 'r'));
    EXPECT_EQ(stored[1].bytes, 200'000) << "a file folded by the scan has its own size";
    EXPECT_GE(stored[2].bytes, 3'000'000) << "a folder the tree lacks is measured whole";
}

// A socket bound at path, closed again: its name stays.
void makeSocket(const std::string& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for a terminating NUL, so the path must be strictly shorter; the zeroed
    // address supplies that NUL.
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    path.copy(address.sun_path, path.size());
    // Binding creates the socket's file; closing the descriptor leaves that file on disk for the
    // test to propose.
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

// A FIFO, a socket and a symlink to the FIFO are refused with their kind named, so a link is
// judged by its target. A symlink to a regular file and an empty folder are accepted, which gives
// 2.
TEST_F(AssistantToolsTests, ProposeRefusesWhatIsNeitherAFileNorAFolder) {
    ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);
    makeSocket(home / "socket");
    fs::create_symlink(home / "pipe", home / "pipe-link");
    fs::create_symlink(home / "Downloads/big.bin", home / "file-link");
    JSONValue::Array items;
    for (const auto* path : {"~/pipe", "~/socket", "~/pipe-link", "~/file-link", "~/Empty"}) {
        items.push_back(JSONValue::object({{"path", path}, {"reason", "unused"}}));
    }

    const auto answer = assistant.propose(JSONValue::object({{"items", JSONValue(items)}}));

    const std::string only = "Only files and folders can be proposed; this is ";
    EXPECT_EQ(*answer["proposed"], JSONValue(2));
    EXPECT_EQ(*answer["refused"],
              JSONValue::array({
                  JSONValue::object({{"path", "~/pipe"}, {"why", only + "a named pipe."}}),
                  JSONValue::object({{"path", "~/socket"}, {"why", only + "a socket."}}),
                  JSONValue::object({{"path", "~/pipe-link"}, {"why", only + "a named pipe."}}),
              }));
}

TEST_F(AssistantToolsTests, ProposeRefusesTheHomeTandorsDataTheTrashAndWhatHoldsThem) {
    // The tools may look at the whole fixture folder; the user's home lies below it.
    const std::string user = home / "users/me";
    const std::string share = user + "/.local/share";
    testing::EnvironmentOverride environment;
    // HOME moves below the fixture, while the assistant keeps the fixture folder as its root.
    // XDG_CACHE_HOME is unset, so the cache is looked for under the home's .cache.
    environment.set("HOME", user).set("XDG_DATA_HOME", share).set("XDG_CACHE_HOME", std::nullopt);
    makeFile(share + "/Tandor/history.json", 10);
    makeFile(user + "/.cache/Tandor/Tandor/qmlcache/Main.qmlc", 10);
    makeFile(share + "/Trash/files/old.txt", 10);
    makeFile(share + "/Tandor2/kept.txt", 10);
    fs::create_symlink(share + "/Tandor", user + "/data-link");
    const std::string homeItself = "The home folder itself cannot be proposed.";
    const std::string holdsHome = "A folder holding the home folder cannot be proposed.";
    const std::string data = "Tandor's own data cannot be proposed.";
    const std::string trash = "The Trash cannot be proposed.";
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {user, homeItself},
        {home / "users", holdsHome},
        {"/", "Tandor only looks inside " + home.path() + "."},
        {share + "/Tandor", data},
        {share + "/Tandor/history.json", data},
        {user + "/data-link/history.json", data},
        {share, data},
        {user + "/.local", data},
        {user + "/.cache/Tandor", data},
        {user + "/.cache/Tandor/Tandor/qmlcache/Main.qmlc", data},
        {share + "/Trash", trash},
        {share + "/Trash/files/old.txt", trash},
        {share + "/Tandor2", ""},
        {user + "/data-link", ""},
    };
    for (const auto& each : cases) {
        const auto answer = assistant.propose(JSONValue::object(
            {{"items",
              JSONValue::array({JSONValue::object({{"path", each.path}, {"reason", "old"}})})}}));
        const auto& refused = *answer["refused"]->arrayValue();
        // An empty why means the item was accepted with nothing refused.
        EXPECT_EQ(refused.empty() ? "" : *refused[0]["why"]->stringValue(), each.why) << each.path;
    }
    std::vector<std::string> stored;
    for (const auto& proposal : AssistantProposalStore(proposalFile).load()) {
        stored.push_back(proposal.path);
    }
    // Only the two accepted items reach the store, in the order they were proposed.
    EXPECT_EQ(stored, (std::vector<std::string>{share + "/Tandor2", user + "/data-link"}));
}

// A second disk's Trashes shown inside the home by bind mounts are Trashes
// still: nothing in them is proposed.
TEST_F(AssistantToolsTests, ProposeRefusesADisksTrashShownThroughABindMount) {
    // A tmpfs stands for a second disk; mounting it needs privileges, so the test is skipped when
    // that fails.
    const testing::TemporaryFolder diskFolder;
    const testing::Tmpfs disk(diskFolder.path(), "4m");
    if (disk.failure()) {
        GTEST_SKIP() << "cannot mount a tmpfs for a second disk (" << *disk.failure()
                     << "); mounting needs root";
    }
    // A disk's trash may be a .Trash-uid folder at its top or a uid folder inside a shared .Trash;
    // both layouts are made here.
    const std::string uid = std::to_string(::getuid());
    const std::string own = diskFolder / (".Trash-" + uid);
    const std::string shared = diskFolder / (".Trash/" + uid);
    makeFile(own + "/files/old.txt", 10);
    makeFile(shared + "/files/old.txt", 10);
    fs::create_directories(home / "bound/own");
    fs::create_directories(home / "bound/shared");
    fs::create_directories(home / "bound/files");
    // Each trash, and one trash's files subfolder, is bind-mounted into the home, so the path seen
    // there does not name a Trash.
    const testing::BindMount ownShown(own, home / "bound/own");
    const testing::BindMount sharedShown(shared, home / "bound/shared");
    const testing::BindMount filesShown(own + "/files", home / "bound/files");
    ASSERT_FALSE(ownShown.failure() || sharedShown.failure() || filesShown.failure());

    JSONValue::Array items;
    for (const auto* path : {"bound/own/files/old.txt", "bound/own/files", "bound/shared",
                             "bound/shared/files/old.txt", "bound/files/old.txt"}) {
        items.push_back(JSONValue::object({{"path", home / path}, {"reason", "old"}}));
    }
    const auto answer = assistant.propose(JSONValue::object({{"items", JSONValue(items)}}));
    EXPECT_EQ(*answer["proposed"], JSONValue(0));
    // Every item, even the one shown through bound/files, is refused as Trash, and nothing reaches
    // the store.
    for (const auto& refused : *answer["refused"]->arrayValue()) {
        EXPECT_EQ(*refused["why"]->stringValue(), "The Trash cannot be proposed.")
            << *refused["path"]->stringValue();
    }
    EXPECT_EQ(count(answer, "refused"), items.size());
    EXPECT_TRUE(AssistantProposalStore(proposalFile).load().empty());
}

// tools/list must give exactly six tools in this order, with only propose_for_pile marked
// readOnlyHint false. list_rules takes an empty closed object, and disk_overview requires nothing
// and bounds top between 1 and 100. folder_contents requires path. The instructions are checked
// only by their length.
TEST_F(AssistantToolsTests, TheCatalogueListsSixToolsWithTheirSchemas) {
    const auto server = assistant.server("9.9", [] { return true; });
    const auto listed = JSONValue::decode(*server.handleLine(R"({"id":1,"method":"tools/list"})"));
    const auto& tools = *(*(*listed["result"])["tools"]).arrayValue();
    std::vector<std::string> names;
    std::vector<std::string> writers;
    for (const auto& tool : tools) {
        names.push_back(*tool["name"]->stringValue());
        if (*(*tool["annotations"])["readOnlyHint"] == JSONValue(false)) {
            writers.push_back(names.back());
        }
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"disk_overview", "folder_contents", "storage_categories",
                                        "cleanup_suggestions", "list_rules", "propose_for_pile"}));
    EXPECT_EQ(writers, std::vector<std::string>{"propose_for_pile"});
    EXPECT_EQ(tools[4]["inputSchema"]->text(false),
              R"({"additionalProperties":false,"properties":{},"type":"object"})");
    EXPECT_EQ(tools[0]["inputSchema"]->text(false).find("required"), std::string::npos);
    EXPECT_EQ(*(*tools[1]["inputSchema"])["required"], JSONValue::array({"path"}));
    EXPECT_NE(tools[0]["inputSchema"]->text(false).find(R"("maximum":100,"minimum":1)"),
              std::string::npos);
    EXPECT_EQ(TandorAssistant::instructions.size(), 743U);
}

}  // namespace
}  // namespace tandor
