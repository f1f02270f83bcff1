/*
 * Checks the text-only path helpers. They split a path into last name, parent, extension and stem,
 * join paths, and tell whether a path is inside a folder or one entry of it. Also covered are the
 * lexical normal form, the home expansion FileNode::normalize adds, and the refusal of a path
 * holding a NUL. Each table case streams its input beside the expectation, so a failure shows
 * which path broke.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "TandorCore/FileError.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/Paths.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// What each of the four helpers must give for path; an empty string stands for no such part, such
// as no extension or no parent.
struct NameCase {
    const char* path;
    const char* last;
    const char* parent;
    const char* extension;
    const char* stem;
};

TEST(Paths, SplitsNamesAndExtensions) {
    // Trailing and doubled slashes are ignored ("/a//b//" splits like "/a/b"), "/" is its own name
    // and parent, a leading dot starts a name rather than an extension, and only the last dot
    // splits ("archive.tar.gz" gives "gz" and "archive.tar").
    const NameCase cases[] = {
        {"/a/b/report.pdf", "report.pdf", "/a/b", "pdf", "report"},
        {"/tmp/", "tmp", "/", "", "tmp"},
        {"/", "/", "/", "", "/"},
        {"/a/.zshrc", ".zshrc", "/a", "", ".zshrc"},
        {"/a/.env.local", ".env.local", "/a", "local", ".env"},
        {"/a/archive.tar.gz", "archive.tar.gz", "/a", "gz", "archive.tar"},
        {"/a/trailing.", "trailing.", "/a", "", "trailing"},
        {"name.txt", "name.txt", "", "txt", "name"},
        {"/a//b//", "b", "/a", "", "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::lastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(paths::deletingLastComponent(c.path), c.parent) << c.path;
        EXPECT_EQ(paths::extension(c.path), c.extension) << c.path;
        EXPECT_EQ(paths::nameWithoutExtension(c.path), c.stem) << c.path;
    }
}

// Exactly one slash joins the parts, whether the folder ends in one or the name starts with one;
// an empty folder leaves the name alone.
TEST(Paths, JoinsWithOneSeparator) {
    EXPECT_EQ(paths::join("/a", "b"), "/a/b");
    EXPECT_EQ(paths::join("/a/", "b"), "/a/b");
    EXPECT_EQ(paths::join("/", "b"), "/b");
    EXPECT_EQ(paths::join("/a", "/b/c"), "/a/b/c");
    EXPECT_EQ(paths::join("", "b"), "b");
}

// Inside means strictly below: "/a/bc" shares the text "/a/b" but no slash follows it there, and a
// folder, even spelled with a trailing slash, is not inside itself.
TEST(Paths, InsideNeedsASlashBoundary) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b", true}, {"/a/bc", "/a/b", false}, {"/a/b", "/a/b", false},
        {"/a", "/", true},        {"/", "/", false},        {"/a/b/", "/a/b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::isInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    }
}

// An entry is one plain name right below the folder: a path that climbs out,
// stays in place or goes deeper names something else.
TEST(Paths, AnEntryIsOneNameRightInsideTheFolder) {
    struct Case {
        const char* path;
        const char* folder;
        bool entry;
    };
    const Case cases[] = {
        {"/t/files/a", "/t/files", true},     {"/t/files/a/b", "/t/files", false},
        {"/t/files/..", "/t/files", false},   {"/t/files/.", "/t/files", false},
        {"/t/files//a", "/t/files", false},   {"/t/files/a/", "/t/files", false},
        {"/t/filesa", "/t/files", false},     {"/t/files", "/t/files", false},
        {"/t/files/../x", "/t/files", false}, {"/a", "/", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::isEntryOf(c.path, c.folder), c.entry) << c.path << " in " << c.folder;
    }
}

TEST(Paths, LexicalFormCollapsesPiecesAndClimbsOnlyInAbsolutePaths) {
    // Here ".." climbs only in an absolute path and stops at the root, so "/../.." is "/"; a
    // relative path keeps every "..", even one a name before it could cancel.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},
        {"//", "/"},
        {"", ""},
        {"/Users/x/", "/Users/x"},
        {"/Users//x/./y", "/Users/x/y"},
        {"/a//b/./c/../d/", "/a/b/d"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},
        {"/../..", "/"},
        {"/a/..", "/"},
        {"a/./b/", "a/b"},
        // A relative path's ".." may lead above where it starts: the system
        // resolves it, not the text.
        {"../a", "../a"},
        {"a/../../b", "a/../../b"},
        {"a/../..", "a/../.."},
        {"./", "."},
        {".", "."},
        // "~" is a name like any other here.
        {"~/x", "~/x"},
        {"/private/tmp", "/private/tmp"},
    };
    for (const auto& [path, normal] : cases) {
        EXPECT_EQ(paths::lexicallyNormal(path), normal) << path;
    }
}

TEST(Paths, APathAsWrittenStandsForTheHomeFolderWithATilde) {
    testing::EnvironmentOverride environment;
    environment.set("HOME", "/home/someone");
    // Only "~" alone or before a slash stands for the home, read from HOME; "~other/x" stays as
    // written, and ".." after "~" climbs out of the home as in any absolute path.
    const std::pair<const char*, const char*> cases[] = {
        {"~", "/home/someone"}, {"~/Downloads/", "/home/someone/Downloads"},
        {"~/../x", "/home/x"},  {"~other/x", "~other/x"},
        {"/a/../b", "/b"},      {"./", "."},
    };
    for (const auto& [path, normalized] : cases) {
        EXPECT_EQ(FileNode::normalize(path), normalized) << path;
    }
}

TEST(Paths, RefusesAPathHoldingANulAndShowsWhere) {
    using namespace std::string_literals;
    EXPECT_FALSE(paths::holdsNul("/home/ann/docs"));
    // The s literal keeps the NUL inside the string; a plain literal would end at it and hold
    // none.
    EXPECT_TRUE(paths::holdsNul("/home/ann/docs\0"s));
    EXPECT_NO_THROW(paths::refuseNul("/home/ann/docs", "Cannot trash"));
    try {
        paths::refuseNul("~/\0/x"s, "Cannot trash");
        FAIL() << "a NUL was let through";
    } catch (const FileError& error) {
        EXPECT_EQ(error.errorNumber(), EINVAL);
        // The error's path spells the NUL as a backslash and a zero, so the message shows where it
        // sat.
        EXPECT_EQ(error.path(), "~/\\0/x");
    }
}

}  // namespace
}  // namespace tandor
