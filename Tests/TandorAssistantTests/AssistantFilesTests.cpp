/*
 * Checks the two small JSON files the assistant keeps on disk. A settings file reads as switched
 * off unless it decodes exactly, and it saves indented text with whole seconds. A proposal store
 * merges additions by exact path bytes and caps how many proposals it loads. It moves an
 * undecodable file aside under a timestamped name and keeps every change when several processes
 * add at once. Each test works below a throwaway folder, and the store's time lambda always
 * answers one instant, so aside names and stored dates come out predictable.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TandorAssistant/AssistantProposalStore.hpp"
#include "TandorAssistant/AssistantSettings.hpp"
#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileError.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::FixtureHome;
using testing::TemporaryFolder;

// Builds a Date from a plain count of seconds, so expected instants can be written as integers
// that match the timestamps in the JSON text.
Date at(std::int64_t seconds) {
    return Date(std::chrono::seconds(seconds));
}

// Returns the file's text, or the marker <missing> when readFileIfPresent finds no file, so a
// missing file fails an equality check with a readable value.
std::string contents(const std::string& path) {
    return readFileIfPresent(path).value_or("<missing>");
}

// defaultPath is expected to resolve below the FixtureHome's path, in the shared support folder,
// and not below the real home.
TEST(AssistantSettingsTests, LivesInTheSharedSupportFolder) {
    const FixtureHome home;
    EXPECT_EQ(AssistantSettings::defaultPath(), home / ".local/share/Tandor/assistant.json");
}

// Load accepts only an object whose enabled is a JSON boolean and whose enabledAt, if present, is
// null or a timestamp string; extra keys are ignored. A number or string for enabled, a missing
// enabled, a numeric or unparsable enabledAt, an empty file and a top-level array all give the
// default, switched-off settings.
TEST(AssistantSettingsTests, AnythingButAValidFileReadsAsSwitchedOff) {
    const TemporaryFolder folder;
    const std::string path = folder / "assistant.json";
    const AssistantSettings off{};
    const struct {
        const char* text;
        AssistantSettings expected;
    } cases[] = {
        {R"({"enabled": true})", {true, std::nullopt}},
        {R"({"enabled": true, "enabledAt": null, "other": 1})", {true, std::nullopt}},
        {R"({"enabled": true, "enabledAt": "2026-12-09T09:30:28Z"})", {true, at(1'796'808'628)}},
        {R"({"enabled": 1})", off},
        {R"({"enabled": "true"})", off},
        {R"({"enabledAt": "2026-12-09T09:30:28Z"})", off},
        {R"({"enabled": true, "enabledAt": 5})", off},
        {R"({"enabled": true, "enabledAt": "yesterday"})", off},
        {"", off},
        {"[]", off},
    };
    // Checked before the loop writes anything, so this covers the case of no file at all.
    EXPECT_EQ(AssistantSettings::load(path), off) << "no file";
    for (const auto& each : cases) {
        // Every case overwrites the same file, so no earlier case can leak into the next load.
        writeFileAtomically(path, each.text);
        EXPECT_EQ(AssistantSettings::load(path), each.expected) << each.text;
    }
}

// Save creates the missing parent folders a and b, writes two-space indented JSON ending in a
// newline, and drops sub-second parts: 700 ms past the instant is written and read back as the
// whole second.
TEST(AssistantSettingsTests, SavesIntoANewFolderAndReadsBackInWholeSeconds) {
    const TemporaryFolder folder;
    const std::string path = folder / "a/b/assistant.json";
    const AssistantSettings on{true, at(1'796'808'628) + std::chrono::milliseconds(700)};
    on.save(path);
    EXPECT_EQ(contents(path),
              "{\n  \"enabled\": true,\n  \"enabledAt\": \"2026-12-09T09:30:28Z\"\n}\n");
    EXPECT_EQ(AssistantSettings::load(path), (AssistantSettings{true, at(1'796'808'628)}));
    // Without enabledAt the key is left out entirely rather than written as null.
    AssistantSettings{false, std::nullopt}.save(path);
    EXPECT_EQ(contents(path), "{\n  \"enabled\": false\n}\n");
}

// Each test gets a new folder; the store file lies in a Tandor subfolder that does not exist yet,
// and the store's lambda always answers the same instant.
class AssistantProposalStoreTests : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    std::string path = folder / "Tandor/assistant-proposals.json";
    AssistantProposalStore store{path, [] { return at(1'796'808'628); }};

    // A proposal of 100 bytes dated at a fixed instant; only path and reason vary between tests.
    static AssistantProposal proposal(std::string path, std::string reason = "old") {
        return {std::move(path), 100, std::move(reason), at(1'796'800'000)};
    }
    // Flattens what load returns into path:reason strings in stored order, so one comparison
    // checks order and replacement together.
    std::vector<std::string> storedPaths() const {
        std::vector<std::string> paths;
        for (const auto& stored : store.load()) {
            paths.push_back(stored.path + ":" + stored.reason);
        }
        return paths;
    }
};

// Add returns how many paths were new. B is already stored, so the second call counts only C, and
// B's reason is replaced where it stood rather than moved to the end. Within one call a repeated
// path counts once and the later entry wins. A trailing slash or a change of case makes a
// different path.
TEST_F(AssistantProposalStoreTests, AddAppendsNewPathsAndReplacesKnownOnesInPlace) {
    EXPECT_EQ(store.add({proposal("/h/A"), proposal("/h/B")}), 2);
    EXPECT_EQ(store.add({proposal("/h/B", "newer"), proposal("/h/C")}), 1);
    EXPECT_EQ(storedPaths(), (std::vector<std::string>{"/h/A:old", "/h/B:newer", "/h/C:old"}));
    EXPECT_EQ(store.add({proposal("/h/D", "first"), proposal("/h/D", "second")}), 1);
    EXPECT_EQ(storedPaths().back(), "/h/D:second");
    EXPECT_EQ(store.add({proposal("/h/A/"), proposal("/h/a")}), 2) << "paths match as whole bytes";
}

// Dismissing an empty list still writes the file as an empty array; a path that is not stored,
// like /h/Z, is ignored.
TEST_F(AssistantProposalStoreTests, DismissRemovesByPathAndAlwaysWrites) {
    store.dismiss({});
    EXPECT_EQ(contents(path), "[]\n") << "a missing file is created empty";
    store.add({proposal("/h/A"), proposal("/h/B"), proposal("/h/C")});
    store.dismiss({"/h/A", "/h/C", "/h/Z"});
    EXPECT_EQ(storedPaths(), (std::vector<std::string>{"/h/B:old"}));
}

// Bytes outside ASCII in the path, a NUL inside the reason and a byte count past 32 bits all
// round-trip unchanged; only the proposal date loses its 250 ms.
TEST_F(AssistantProposalStoreTests, KeepsEveryFieldAndTheBytesOfAnyName) {
    const AssistantProposal odd{"/h/caf\xe9 100%/x", 123'456'789'012, std::string("w\xfcrde\0!", 7),
                                at(1'796'800'000) + std::chrono::milliseconds(250)};
    store.add({odd});
    const auto loaded = store.load();
    ASSERT_EQ(loaded.size(), 1U);
    EXPECT_EQ(loaded[0], (AssistantProposal{odd.path, odd.bytes, odd.reason, at(1'796'800'000)}));
}

// Any decode failure empties the whole result: a non-array top level, a missing reason, a
// fractional byte count, a NUL escaped inside a JSON string, or text that is not JSON at all.
TEST_F(AssistantProposalStoreTests, LoadGivesNothingForAFileThatDoesNotDecode) {
    for (const char* text :
         {"{}", R"([{"path":"/h/A","bytes":1,"proposedAt":"2026-12-09T09:30:28Z"}])",
          R"([{"path":"/h/A","bytes":1.5,"reason":"r","proposedAt":"2026-12-09T09:30:28Z"}])",
          R"([{"path":"/h/A\u0000","bytes":1,"reason":"r","proposedAt":"2026-12-09T09:30:28Z"}])",
          "not json"}) {
        writeFileAtomically(path, text);
        EXPECT_TRUE(store.load().empty()) << text;
    }
}

// Anyone may write the file: however long it grows, load keeps only its first
// proposals.
TEST_F(AssistantProposalStoreTests, LoadKeepsOnlyTheFirstProposalsOfALongFile) {
    // Five more than the cap, so the cut shows at both ends: the first proposal stays and the last
    // kept one is index maximumLoaded - 1.
    std::vector<AssistantProposal> many;
    for (std::size_t i = 0; i < AssistantProposalStore::maximumLoaded + 5; ++i) {
        many.push_back(proposal("/h/" + std::to_string(i)));
    }
    store.add(many);
    const auto loaded = store.load();
    ASSERT_EQ(loaded.size(), AssistantProposalStore::maximumLoaded);
    EXPECT_EQ(loaded.front().path, "/h/0");
    EXPECT_EQ(loaded.back().path,
              "/h/" + std::to_string(AssistantProposalStore::maximumLoaded - 1));
}

// Reading stops after the proposals kept: damage after them goes unseen,
// damage among them still makes the file unreadable.
TEST_F(AssistantProposalStoreTests, LoadReadsNoFurtherThanTheProposalsItKeeps) {
    // A list of count proposals, or an object of them when keyed.
    const auto list = [](std::size_t count, bool keyed = false) {
        // The text is left unclosed so each case can append its own ending, well formed or broken.
        std::string text = keyed ? "{" : "[";
        for (std::size_t i = 0; i < count; ++i) {
            text += (i == 0 ? "" : ",");
            text += keyed ? "\"" + std::to_string(i) + "\":" : "";
            text += R"({"bytes":1,"path":"/h/)" + std::to_string(i) +
                    R"(","proposedAt":"2026-12-09T09:30:28Z","reason":"r"})";
        }
        return text;
    };
    // With kept equal to maximumLoaded, damage after the first kept proposals is never read, so
    // all kept load. A broken entry in position kept - 1 lies among them and the load gives
    // nothing. An object of proposals is refused even though its values are valid.
    const std::size_t kept = AssistantProposalStore::maximumLoaded;
    const struct {
        std::string text;
        std::size_t loaded;
    } cases[] = {
        {list(kept) + "]", kept},
        {list(kept + 1) + "]", kept},
        {list(kept) + R"(,{"path":"/h/x","bytes":"many"}])", kept},
        {list(kept) + R"(,{"broken)", kept},
        {list(kept) + "}}} not json", kept},
        {list(kept - 1) + R"(,{"broken)", 0},
        {list(kept - 1) + R"(,{"path":"/h/x","bytes":"many"}])", 0},
        {list(kept, true) + "}", 0},
    };
    for (const auto& each : cases) {
        writeFileAtomically(path, each.text);
        const auto loaded = store.load();
        // Only the last 30 characters go into the failure message, which is where the cases
        // differ.
        const std::string tail = each.text.substr(each.text.size() - 30);
        ASSERT_EQ(loaded.size(), each.loaded) << tail;
        if (!loaded.empty()) {
            EXPECT_EQ(loaded.front().path, "/h/0") << tail;
            EXPECT_EQ(loaded.back().path, "/h/" + std::to_string(kept - 1)) << tail;
        }
    }
}

// Three undecodable files in turn: a broken object, an object instead of a list, and a byte count
// too large for a double. Each add moves the file aside, says so on standard error, then stores
// only the new proposal. The time lambda gives the same second every time, so the second and third
// aside names gain -2 and -3 instead of overwriting the first.
TEST_F(AssistantProposalStoreTests, AFileThatDoesNotDecodeIsMovedAsideNotOverwritten) {
    const char* outOfRange =
        R"([{"path":"/h/B","bytes":1e400,"reason":"r","proposedAt":"2026-12-09T09:30:28Z"}])";
    for (const char* text : {"{broken", R"({"path":"/h/A"})", outOfRange}) {
        writeFileAtomically(path, text);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(store.add({proposal("/h/A")}), 1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("moved"), std::string::npos) << said;
        EXPECT_EQ(storedPaths(), (std::vector<std::string>{"/h/A:old"}));
    }
    EXPECT_EQ(contents(path + ".corrupt-20261209T093028Z"), "{broken");
    EXPECT_EQ(contents(path + ".corrupt-20261209T093028Z-2"), R"({"path":"/h/A"})");
    EXPECT_EQ(contents(path + ".corrupt-20261209T093028Z-3"), outOfRange);
}

// A directory where the file should be cannot be read as a file: add throws FileError and leaves
// the directory in place instead of moving it aside like undecodable text.
TEST_F(AssistantProposalStoreTests, AFileThatCannotBeReadFailsTheChange) {
    std::filesystem::create_directories(path);
    EXPECT_THROW(store.add({proposal("/h/A")}), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Four forked children each add 25 distinct paths to the same file; if concurrent adds lost each
// other's updates, the final count would fall short of 100.
TEST_F(AssistantProposalStoreTests, ChangesFromSeveralProcessesAreAllKept) {
    constexpr int processes = 4;
    constexpr int addsEach = 25;
    store.add({});
    std::vector<pid_t> children;
    for (int process = 0; process < processes; ++process) {
        const pid_t child = ::fork();
        // The child uses the store it inherited through fork and leaves with _exit, which skips
        // exit handlers, so the test framework does not report or tear down a second time.
        if (child == 0) {
            for (int add = 0; add < addsEach; ++add) {
                std::ostringstream name;
                name << "/h/" << process << "-" << add;
                store.add({proposal(name.str())});
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A status of 0 means the child exited normally with code 0.
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(store.load().size(), static_cast<std::size_t>(processes * addsEach));
}

}  // namespace
}  // namespace tandor
