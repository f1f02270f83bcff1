// AppImages as installed applications: recognised by their mark, named by the
// desktop entry that starts them or by their file name.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "TandorApps/AppImageFile.hpp"
#include "TandorApps/DesktopEntry.hpp"
#include "TandorApps/InstalledApps.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TestSupport/AppImageFixture.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using testing::writeAppImage;
using testing::writeDesktopEntry;
using testing::writeFile;
using Kind = AppBundle::Kind;

// Only Editor.AppImage is a regular file carrying the whole mark. Every other path in the loop
// must give false without throwing. That includes a symlink to the real image, so a link is judged
// as a link and not by its target, and a path that does not exist at all.
TEST(AppImageFile, OnlyARegularFileWithTheMarkIsOne) {
    const testing::TemporaryFolder folder;
    writeAppImage(folder / "Editor.AppImage");
    // With false, the file gets the AppImage name but not the mark, so the name alone must not be
    // enough.
    writeAppImage(folder / "LookAlike.AppImage", false);
    // Ten bytes of a real image is too short to hold the mark, and the short read must come back
    // as false.
    writeFile(folder / "Short.AppImage", testing::appImageBytes().substr(0, 10));
    // The first four bytes are replaced and the rest of a real image is kept, so only the header
    // is wrong. The literal is split after "\x7f" because a hex escape keeps reading hex digits
    // and would otherwise swallow the E.
    writeFile(folder / "NoElf.AppImage",
              "\x7f"
              "ELG" +
                  testing::appImageBytes().substr(4));
    std::filesystem::create_symlink(folder / "Editor.AppImage", folder / "Link.AppImage");
    std::filesystem::create_directory(folder / "Folder.AppImage");
    // Opening a FIFO for reading blocks until a writer appears, so this case also shows the check
    // never waits on it.
    ASSERT_EQ(::mkfifo((folder / "Pipe.AppImage").c_str(), 0600), 0);

    EXPECT_TRUE(AppImageFile::isAppImage(folder / "Editor.AppImage"));
    for (const char* other : {"LookAlike", "Short", "NoElf", "Link", "Folder", "Pipe", "Missing"}) {
        EXPECT_FALSE(AppImageFile::isAppImage(folder / (std::string(other) + ".AppImage")))
            << other;
    }
}

// Reading the mark opens and reads the file, which could update its access time. The test checks
// that it does not.
TEST(AppImageFile, LookingForTheMarkLeavesTheAccessTimeAlone) {
    const testing::TemporaryFolder folder;
    const std::string path = folder / "Editor.AppImage";
    writeAppImage(path);
    // 2 * 86'400 = 172'800 seconds before now. Under relatime an access time more than a day old
    // is updated on a read, so two days makes any read that touched it visible.
    const timespec twoDaysAgo{::time(nullptr) - 2 * 86'400, 0};
    // times[0] sets the access time; UTIME_OMIT in times[1] leaves the modification time
    // untouched.
    const timespec times[2] = {twoDaysAgo, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    ASSERT_TRUE(AppImageFile::isAppImage(path));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Only seconds are compared because the nanoseconds were set to 0 above.
    EXPECT_EQ(status.st_atim.tv_sec, twoDaysAgo.tv_sec);
}

TEST(AppImageFile, TheNameLeavesOutVersionAndArchitecture) {
    // Version and architecture parts go, along with either spelling of the extension.
    // "Some-Tool-2024.1-aarch64" keeps "Some-Tool" and "balenaEtcher-linux-x64" drops both
    // platform parts. A space also separates the version ("Editor 1.2"), a leading number is kept
    // ("2048-Game"), and a name without the extension stays whole. ".AppImage" alone comes back
    // unchanged instead of empty.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Editor-1.2.3-x86_64.AppImage", "Editor"},
        {"Editor_x86_64.AppImage", "Editor"},
        {"Editor-v2.0.appimage", "Editor"},
        {"Some-Tool-2024.1-aarch64.AppImage", "Some-Tool"},
        {"balenaEtcher-linux-x64.AppImage", "balenaEtcher"},
        {"Editor 1.2.AppImage", "Editor"},
        {"nvim.appimage", "nvim"},
        {"2048-Game.AppImage", "2048-Game"},
        {"tool", "tool"},
        {".AppImage", ".AppImage"},
    };
    for (const auto& [fileName, name] : cases) {
        EXPECT_EQ(AppImageFile::nameFromFileName(fileName), name) << fileName;
    }
}

TEST(DesktopEntry, TheProgramIsTheFirstArgumentUnquoted) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"/opt/Editor.AppImage %U", "/opt/Editor.AppImage"},
        {"\"/home/ann/My Apps/Editor.AppImage\" %U", "/home/ann/My Apps/Editor.AppImage"},
        {"  \"/a/say \\\"hi\\\"\\\\x\" --new", "/a/say \"hi\"\\x"},
        {"/a/100%%.AppImage", "/a/100%.AppImage"},
        {"editor", "editor"},
        {"%U /a/Editor.AppImage", std::nullopt},
        {"\"/a/unclosed %U", std::nullopt},
        {"\"\" %U", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [exec, program] : cases) {
        EXPECT_EQ(DesktopEntry::programOf(exec), program) << exec;
    }
}

TEST(DesktopEntry, ReadsTheUnlocalisedKeysOfItsOwnGroupOnly) {
    const testing::TemporaryFolder folder;
    // The entry has CRLF line ends, a leading comment, a localised Name[it], spaces around "=", an
    // escaped \s, a second Name and a later action group. Each of these is part of what the
    // expectation below checks.
    writeFile(folder / "org.example.Editor.desktop",
              "# Name=Comment\r\n[Desktop Entry]\r\nName[it]=Redattore\r\nName = Editor\\sPro\r\n"
              "Exec=\"/a/b c/Editor.AppImage\" %U\r\nIcon=org.example.editor\r\n"
              "Name=Second\r\n[Desktop Action New]\r\nName=New window\r\nIcon=other\r\n");
    // The identifier is the file name without ".desktop". The name is the first unlocalised Name,
    // with \s read as a space. Keys under [Desktop Action New] are not taken.
    EXPECT_EQ(DesktopEntry::read(folder / "org.example.Editor.desktop"),
              (DesktopEntry{folder / "org.example.Editor.desktop", "org.example.Editor",
                            "Editor Pro", "org.example.editor", "/a/b c/Editor.AppImage"}));

    // Keys with no [Desktop Entry] group above them give no entry, the same as a missing file.
    writeFile(folder / "nogroup.desktop", "Name=Editor\nExec=/a/Editor.AppImage\n");
    EXPECT_EQ(DesktopEntry::read(folder / "nogroup.desktop"), std::nullopt);
    EXPECT_EQ(DesktopEntry::read(folder / "missing.desktop"), std::nullopt);
}

// A home with AppImages in ~/Applications and ~/.local/bin, the desktop
// entries of some of them, and things that are not AppImages.
class InstalledAppImages : public ::testing::Test {
  protected:
    InstalledApps::Places places() const {
        // The folders to list come first, then the desktop-entry folder, then the folders where a
        // bare program name is looked up. The last member is the trash. The relative path among
        // the program folders is passed as it stands.
        return {{home / "Applications", home / ".local/bin"},
                home / ".local/share/applications",
                {"relative", home / ".local/bin"},
                nullptr,
                home / ".local/share/Trash"};
    }
    std::string entry(const std::string& name) const {
        // Full path of a desktop entry in the home's applications folder.
        return home / (".local/share/applications/" + name);
    }

    const testing::TemporaryFolder home;
};

TEST_F(InstalledAppImages, EachIsNamedByTheEntryThatStartsItElseByItsFileName) {
    // The space, version and architecture in this file name are what the listed name must not
    // keep.
    const std::string editor = home / "Applications/Editor 1.2.3-x86_64.AppImage";
    writeAppImage(editor);
    writeDesktopEntry(entry("org.example.Editor.desktop"), "\"" + editor + "\" %U",
                      "Name=Editor Pro\nIcon=org.example.editor\n");
    // A second entry starts the same file; the expectation below takes name, identifier and entry
    // from org.example.Editor.desktop, not from this one.
    writeDesktopEntry(entry("zz-editor.desktop"), "\"" + editor + "\"", "Name=Later\n");
    // A link is not listed again; an entry may start an AppImage through one.
    writeAppImage(home / ".local/bin/player");
    // The link in .local/bin points at the editor, which is already listed, so the count of four
    // shows it adds no app.
    std::filesystem::create_symlink(editor, home / ".local/bin/editor");
    writeAppImage(home / "Applications/Tool.AppImage");
    std::filesystem::create_directories(home / "links");
    std::filesystem::create_symlink(home / "Applications/Tool.AppImage", home / "links/tool");
    // This entry starts Tool through a link outside every listed folder, yet it still names
    // Tool.AppImage, as "Linked Tool" with identifier "tool".
    writeDesktopEntry(entry("tool.desktop"), home / "links/tool", "Name=Linked Tool\n");
    // Started by a bare name found in the program folders.
    writeDesktopEntry(entry("org.example.Player.desktop"), "player %F",
                      "Name=Player\nIcon=/icons/player.png\n");
    writeAppImage(home / ".local/bin/Viewer-2.0-aarch64.AppImage");
    // The look-alike has an entry starting it, but without the mark it is not listed at all.
    writeAppImage(home / "Applications/LookAlike.AppImage", false);
    writeDesktopEntry(entry("lookalike.desktop"), home / "Applications/LookAlike.AppImage");

    const auto apps = InstalledApps::list(places());
    // Four apps, sorted by their final names: Editor Pro, Linked Tool, Player, Viewer.
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0], (AppBundle{editor, "org.example.Editor", "Editor Pro", std::nullopt, false,
                                  "org.example.editor", Kind::appImage,
                                  entry("org.example.Editor.desktop")}));
    EXPECT_EQ(apps[1].name, "Linked Tool");
    EXPECT_EQ(apps[1].bundleID, "tool");
    // The bare name "player" was found in .local/bin, and the icon is kept as the entry gave it,
    // here an absolute path.
    EXPECT_EQ(apps[2], (AppBundle{home / ".local/bin/player", "org.example.Player", "Player",
                                  std::nullopt, false, "/icons/player.png", Kind::appImage,
                                  entry("org.example.Player.desktop")}));
    // With no entry starting it, Viewer takes name and identifier from its file name, and has no
    // icon and no entry.
    EXPECT_EQ(apps[3],
              (AppBundle{home / ".local/bin/Viewer-2.0-aarch64.AppImage", "Viewer", "Viewer",
                         std::nullopt, false, std::nullopt, Kind::appImage, std::nullopt}));
    // An identifier from a desktop entry counts as the app's own. One made from the file name does
    // not.
    EXPECT_TRUE(apps[0].hasOwnIdentifier());
    EXPECT_FALSE(apps[3].hasOwnIdentifier());
    // Folder names offer both the file-name name and the entry's name, so leftovers can be matched
    // by either.
    EXPECT_THAT(apps[0].folderNames(), ElementsAre("Editor", "Editor Pro"));
}

// The scan's tree brings those kept anywhere in the home; a file without
// the format's extension counts only in the application folders.
TEST_F(InstalledAppImages, TheScanTreeGivesThoseAnywhereInTheHomeButTheTrash) {
    // Each AppImage is put in a different folder to show where the tree is searched. Downloads and
    // a nested folder are outside the application folders.
    writeAppImage(home / "Downloads/Editor-1.2.3-x86_64.AppImage");
    writeAppImage(home / "AppImages/deep/Tool.appimage");
    writeAppImage(home / "Applications/Viewer.AppImage");
    writeAppImage(home / "Downloads/LookAlike.AppImage", false);
    // Marked but without the extension, and outside the application folders, so it must not be
    // found.
    writeAppImage(home / "Downloads/renamed");
    // A marked AppImage inside the trash folder from places() is left out.
    writeAppImage(home / ".local/share/Trash/files/Old.AppImage");
    std::filesystem::create_symlink(home / "Downloads/Editor-1.2.3-x86_64.AppImage",
                                    home / "Downloads/Link.AppImage");
    auto where = places();
    where.tree = DirectoryScanner({.parallelDepth = 0}).scan(home.path()).root;

    std::vector<std::string> found;
    for (const auto& app : InstalledApps::list(where)) {
        found.push_back(app.path);
    }
    // Sorted by name (Editor, Tool, Viewer). The look-alike, the renamed file, the trash copy and
    // the link are absent.
    EXPECT_THAT(found, ElementsAre(home / "Downloads/Editor-1.2.3-x86_64.AppImage",
                                   home / "AppImages/deep/Tool.appimage",
                                   home / "Applications/Viewer.AppImage"));
}

}  // namespace
}  // namespace tandor
