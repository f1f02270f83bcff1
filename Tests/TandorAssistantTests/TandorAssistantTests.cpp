/*
 * Tests TandorAssistant's path resolution, its cache of scanned trees and how it describes a node
 * as JSON. The fixture puts home at outer/a inside a temporary folder. It injects a scan function
 * that records each path, or throws on demand. SetUp lays out symlinks that stay inside home,
 * leave it, dangle or loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "TandorAssistant/TandorAssistant.hpp"
#include "TandorAssistant/ToolError.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::fileNode;
using testing::folderNode;
using testing::TemporaryFolder;

class TandorAssistantTests : public ::testing::Test {
  protected:
    TemporaryFolder outer;
    std::string home = outer / "a";
    std::vector<std::string> scans;
    bool scanFails = false;
    // The injected scan returns a folder at the given path holding one five-byte file, and appends
    // the path to scans only when it does not throw.
    TandorAssistant assistant{home, AssistantProposalStore(outer / "proposals.json"),
                              [] { return Date{}; },
                              [this](const std::string& path) {
                                  if (scanFails) {
                                      throw std::runtime_error("Cannot read " + path);
                                  }
                                  scans.push_back(path);
                                  return TandorAssistant::ScanResultSummary{
                                      folderNode(path, {fileNode(path + "/f", 5)}), 1};
                              }};

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(home + "/Downloads");
        // outer/ab begins with the same characters as home, so it tells a folder match apart from
        // a plain prefix match of the strings.
        fs::create_directories(outer / "ab");
        // out leads out of home, in leads to a folder inside it, dangling points to nothing and
        // loop points to itself.
        fs::create_symlink(outer.path(), home + "/out");
        fs::create_symlink("/nonexistent-tandor/zzz", home + "/dangling");
        fs::create_symlink(home + "/Downloads", home + "/in");
        fs::create_symlink("loop", home + "/loop");
    }

    // Turns a ToolError into its description so that each case compares a single string.
    std::string resolved(const std::optional<std::string>& path) {
        try {
            return assistant.resolve(path);
        } catch (const ToolError& error) {
            return error.description();
        }
    }
};

TEST_F(TandorAssistantTests, ResolvesPathArgumentsInsideTheHomeFolderOnly) {
    const std::string notAbsolute = "Use an absolute path, for example " + home + "/Downloads.";
    const std::string outside = "Tandor only looks inside " + home + ".";
    const struct {
        std::optional<std::string> argument;
        std::string expected;
    } cases[] = {
        {std::nullopt, home},
        {"", home},
        {"   ", home},
        {"~", home},
        {" ~/Downloads/ ", home + "/Downloads"},
        {"\t~/Music", home + "/Music"},
        {home + "/Downloads/../Music/./x", home + "/Music/x"},
        {home + "/in/new.txt", home + "/in/new.txt"},
        {std::string(1, '\0') + home + "/caf%E9 100%25", home + "/caf\xe9 100%"},
        {"Downloads", notAbsolute},
        {"~user", notAbsolute},
        {"~user/Downloads", notAbsolute},
        {std::string(1, '\0') + "/x%G1", notAbsolute},
        {"/etc", outside},
        {"~/../..", outside},
        {outer / "ab", outside},
        {outer / "ab/x", outside},
        {"~/out", outside},
        {"~/out/ab", outside},
        {"~/out/a/Downloads", home + "/out/a/Downloads"},
        {"~/out/missing/deeper", outside},
        {"~/dangling/x", outside},
        {"~/loop", outside},
    };
    // The argument is trimmed and ~ expands to home, but ~user does not. Dot segments collapse
    // even under folders that do not exist. A symlink that stays inside home keeps its spelling,
    // and out/a/Downloads passes because it leads back into home. Paths through out, dangling and
    // loop are refused. A leading NUL turns on percent escapes, so %E9 becomes one byte and %25 a
    // percent sign; a bad escape makes the path count as not absolute.
    for (const auto& each : cases) {
        EXPECT_EQ(resolved(each.argument), each.expected) << each.argument.value_or("<none>");
    }
}

TEST_F(TandorAssistantTests, ATreeServesEveryPathBelowItUntilARefreshOrAPathOutside) {
    // A tree scanned at home serves any path under it without another scan. A refresh scans
    // Downloads anew, and that tree then serves paths under Downloads. Home lies above it, so
    // asking for home scans again.
    EXPECT_EQ(assistant.scanned(home, false).root->path(), home);
    EXPECT_EQ(assistant.scanned(home + "/Library/Caches", false).root->path(), home);
    EXPECT_EQ(scans, std::vector<std::string>{home});

    EXPECT_EQ(assistant.scanned(home + "/Downloads", true).root->path(), home + "/Downloads");
    EXPECT_EQ(assistant.scanned(home + "/Downloads/x", false).root->path(), home + "/Downloads");
    EXPECT_EQ(assistant.scanned(home, false).root->path(), home) << "a parent scans again";
    EXPECT_EQ(scans, (std::vector<std::string>{home, home + "/Downloads", home}));
}

TEST_F(TandorAssistantTests, AFailingScanKeepsTheCachedTree) {
    // The refresh throws, and the earlier home tree still answers for Downloads.
    assistant.scanned(home, false);
    scanFails = true;
    EXPECT_THROW(assistant.scanned(home, true), std::runtime_error);
    EXPECT_EQ(assistant.scanned(home + "/Downloads", false).root->path(), home);
}

TEST_F(TandorAssistantTests, DescribesANode) {
    // describe gives the path in the same NUL-and-percent form that resolve reads, plus bytes, a
    // decimal size text (1,500,000 bytes is 1.5 MB) and the dated file's modified time in ISO 8601
    // UTC form. The folder sums its children's bytes to 1,500,010 and counts 2 files.
    const auto withDate = fileNode("/h/caf\xe9.bin", 1'500'000, Date(std::chrono::seconds(1)));
    EXPECT_EQ(TandorAssistant::describe(*withDate),
              JSONValue::object({{"path", std::string(1, '\0') + "/h/caf%E9.bin"},
                                 {"bytes", 1'500'000},
                                 {"size", "1.5 MB"},
                                 {"folder", false},
                                 {"modified", "1970-01-01T00:00:01Z"}}));
    const auto container = folderNode("/h", {withDate, fileNode("/h/b", 10)});
    EXPECT_EQ(TandorAssistant::describe(*container), JSONValue::object({{"path", "/h"},
                                                                        {"bytes", 1'500'010},
                                                                        {"size", "1.5 MB"},
                                                                        {"folder", true},
                                                                        {"files", 2}}));
}

}  // namespace
}  // namespace tandor
