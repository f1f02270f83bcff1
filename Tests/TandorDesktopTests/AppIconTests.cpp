// Application icons: the bundle's own icon file, read only from inside the
// bundle, else the icon theme's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuickItems.hpp"
#include "Smart/AppIcon.hpp"
#include "Smart/AppIconProvider.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// The fill of every ICNS made here; comparing a pixel against it proves the bundle's own file was
// decoded, not a theme icon.
const QColor red(255, 0, 0);

// Asks Qt's registered writer plugins; without the ICNS plugin no fixture can be encoded, so tests
// skip instead of failing.
bool canWriteIcns() {
    return QImageWriter::supportedImageFormats().contains("icns");
}

// A macro, not a function, because GTEST_SKIP returns from the body it expands in; inside a helper
// it would end only the helper and let SetUp go on.
#define SKIP_WITHOUT_ICNS()                                                      \
    if (!canWriteIcns()) {                                                       \
        GTEST_SKIP() << "Qt's ICNS image plugin is missing (Debian package "     \
                        "qt6-image-formats-plugins; scripts/setup installs it)"; \
    }

// An ICNS file of one red square of side pixels.
std::string redIcns(int side) {
    // Side 64 in SetUp is what the read test expects back, since the reader never enlarges.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(red);
    // Encodes into memory through QBuffer, so no temporary file is needed; on a failed write the
    // test is marked failed but the bytes, possibly empty, are still returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "icns");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes.toStdString();
}

// A bundle whose Resources hold a good icon, damaged ones, links out of and
// within the bundle, a folder, a pipe and a file over the size limit.
class BundleIcons : public ::testing::Test {
  protected:
    // Damaged keeps half of a valid encoding, so it starts like ICNS but ends early; Garbage is
    // plain text under an icon name.
    void SetUp() override {
        SKIP_WITHOUT_ICNS();
        const std::string good = redIcns(64);
        testing::writeFile(resource("Editor.icns"), good);
        testing::writeFile(resource("Damaged.icns"), good.substr(0, good.size() / 2));
        testing::writeFile(resource("Garbage.icns"), "icns but not really");
        testing::writeFile(folder / "outside.icns", good);
        // Outside is an absolute link that leaves the bundle. Inside is relative: from Resources,
        // ../.. is the bundle root, so it climbs out and comes back in to Editor.icns.
        std::filesystem::create_symlink(folder / "outside.icns", resource("Outside.icns"));
        std::filesystem::create_symlink("../../Contents/Resources/Editor.icns",
                                        resource("Inside.icns"));
        std::filesystem::create_directories(resource("Folder.icns"));
        // A FIFO blocks a reader that opens it until a writer appears, so this case catches a
        // reader that opens the file before checking its type.
        ASSERT_EQ(::mkfifo(resource("Pipe.icns").c_str(), 0600), 0);
        testing::writeFile(resource("Huge.icns"), good);
        // One byte over AppIcon::maximumFileSize. resize_file pads with zeros, so the start is
        // still a valid icon and only the size can reject it.
        std::filesystem::resize_file(resource("Huge.icns"), AppIcon::maximumFileSize + 1);
    }

    std::string resource(const std::string& name) const {
        return bundle + "/Contents/Resources/" + name;
    }

    // folder is declared before bundle so it is built first; bundle's initializer reads it.
    const testing::TemporaryFolder folder;
    const std::string bundle = folder / "Editor.app";
};

TEST_F(BundleIcons, OnlyARegularIconFileInsideTheBundleIsRead) {
    struct Case {
        std::string iconFile;
        bool read;
    };
    // "Editor" and "Inside" have no suffix yet are read, so .icns is added to a bare name.
    // "../../../outside" tries to leave through the name itself, and "" names nothing.
    const std::vector<Case> cases{
        {"Editor", true},        {"Editor.icns", true},
        {"Inside", true},        {"Damaged", false},
        {"Garbage.icns", false}, {"Missing", false},
        {"Outside", false},      {"../../../outside", false},
        {"Folder", false},       {"Pipe", false},
        {"Huge", false},         {"", false},
    };
    for (const auto& [iconFile, read] : cases) {
        // 256x256 is asked for a 64-pixel icon; the size check below shows the picture is not
        // scaled up.
        const QImage icon = AppIcon::read(bundle, iconFile, {256, 256});
        EXPECT_EQ(!icon.isNull(), read) << iconFile;
        if (read && !icon.isNull()) {
            EXPECT_EQ(icon.size(), QSize(64, 64)) << iconFile << ": never enlarged";
            EXPECT_EQ(icon.pixelColor(32, 32), red) << iconFile;
        }
    }
    // A smaller request is met exactly: the 64-pixel icon comes back at 20x20.
    EXPECT_EQ(AppIcon::read(bundle, "Editor", {20, 20}).size(), QSize(20, 20));
}

// Reading through ".." is checked against renames anywhere on the machine;
// one happening meanwhile must not lose the icon.
TEST_F(BundleIcons, AnIconReadThroughALinkUpAndBackSurvivesRenamesBesideIt) {
    // The file lives in the folder that holds the bundle, so its renames happen next to the path
    // the reads go through.
    const std::string name = folder / "renamed";
    testing::writeFile(name, "");
    // std::jthread requests stop and joins when it is destroyed, which ends the renaming after the
    // loop or after a failed ASSERT returns.
    std::jthread renaming([&](std::stop_token stop) {
        const std::string other = name + "-other";
        while (!stop.stop_requested()) {
            std::filesystem::rename(name, other);
            std::filesystem::rename(other, name);
        }
    });
    // A thousand reads give the renames many chances to fall between the steps of one read.
    for (int read = 0; read < 1000; ++read) {
        ASSERT_FALSE(AppIcon::read(bundle, "Inside", {}).isNull()) << "read " << read;
    }
}

// The size of the picture an Image shows for app's icon, 40 pixels asked.
QSize shownSize(QQmlEngine& engine, const AppBundle& app) {
    // The source carries only a number after the provider name, never the bundle's path or name.
    const QString source = AppIconProvider::sourceFor(app);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^image://appicon/[0-9]+$")).match(source).hasMatch())
        << source.toStdString();
    // cache: false makes each load ask the provider again instead of reusing an earlier picture
    // with the same source.
    return testing::loadedImageSize(
        engine,
        "import QtQuick\nImage { cache: false; sourceSize.width: 40; sourceSize.height: 40 }",
        source);
}

// A square PNG of side pixels at path.
void writePng(const std::string& path, int side) {
    // QImage::save does not create folders, so the parent is made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    EXPECT_TRUE(icon.save(QString::fromStdString(path)));
}

// While it lives, the icon theme is one of a 48-pixel application icon and
// a 24-pixel "org.example.editor" in folder, or none at all.
class FixtureTheme {
  public:
    // The current search paths and theme name are saved in the initializer list, before the body
    // changes them, so the destructor can restore them for later tests.
    FixtureTheme(const std::string& folder, bool withIcon)
        : searchPaths_(QIcon::themeSearchPaths()), name_(QIcon::themeName()) {
        if (withIcon) {
            // Each folder is Fixed at one size, so sizes are predictable: the generic application
            // icon exists only at 48, the app's named icon only at 24.
            testing::writeFile(folder + "/Fixture/index.theme",
                               "[Icon Theme]\nName=Fixture\nDirectories=48x48/apps,24x24/apps\n\n"
                               "[48x48/apps]\nSize=48\nType=Fixed\n\n"
                               "[24x24/apps]\nSize=24\nType=Fixed\n");
            writePng(folder + "/Fixture/48x48/apps/application-x-executable.png", 48);
            writePng(folder + "/Fixture/24x24/apps/org.example.editor.png", 24);
        }
        QIcon::setThemeSearchPaths({QString::fromStdString(folder)});
        // With no theme name and an empty search folder, no theme icon can be found, which tests
        // the last fallback.
        QIcon::setThemeName(withIcon ? QStringLiteral("Fixture") : QString());
    }
    ~FixtureTheme() {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(name_);
    }

  private:
    QStringList searchPaths_;
    QString name_;
};

TEST_F(BundleIcons, WithoutItsOwnIconAnAppShowsTheThemesThenNothing) {
    // The sixth field is the icon file; "Editor" names the good Editor.icns, so the first check
    // shows the bundle's own 64-pixel icon scaled to the 40 asked.
    const AppBundle own{bundle,   "org.example.editor",    "Editor",    std::nullopt, false,
                        "Editor", AppBundle::Kind::bundle, std::nullopt};
    // Three ways of having no usable own icon: a damaged file, a link out of the bundle, and no
    // icon file at all.
    const std::vector<std::optional<std::string>> without{"Damaged", "Outside", std::nullopt};
    for (const bool themeHasOne : {true, false}) {
        const FixtureTheme theme(folder / (themeHasOne ? "with" : "without"), themeHasOne);
        QQmlEngine engine;
        engine.addImageProvider(QLatin1String(AppIconProvider::name), new AppIconProvider);
        EXPECT_EQ(shownSize(engine, own), QSize(40, 40));
        for (const auto& iconFile : without) {
            AppBundle app = own;
            app.iconFile = iconFile;
            // The theme's icon as it comes, or the pixel that lets the view
            // draw its own.
            EXPECT_EQ(shownSize(engine, app), themeHasOne ? QSize(48, 48) : QSize(1, 1))
                << iconFile.value_or("(none)");
        }
    }
}

// An AppImage shows the image file or the theme's icon its desktop entry
// names, else the theme's application icon, else nothing.
TEST(AppImageIcons, TheEntrysIconElseTheThemesApplicationIconElseNothing) {
    const testing::TemporaryFolder folder;
    // 20 pixels, below the 40 asked, so a 20x20 result shows the file was shown as it is and not
    // enlarged.
    writePng(folder / "icons/editor.png", 20);
    struct Case {
        std::optional<std::string> icon;
        QSize withTheme;
    };
    // With a theme, a missing image file falls to the theme's 48-pixel application icon and a
    // known theme name gives its 24-pixel icon; an unknown name and no icon both give 40x40.
    const std::vector<Case> cases{
        {folder / "icons/editor.png", {20, 20}},
        {folder / "icons/missing.png", {48, 48}},
        {"org.example.editor", {24, 24}},
        {"org.example.unknown", {40, 40}},
        {std::nullopt, {40, 40}},
    };
    for (const bool themeHasOne : {true, false}) {
        const FixtureTheme theme(folder / (themeHasOne ? "with" : "without"), themeHasOne);
        QQmlEngine engine;
        engine.addImageProvider(QLatin1String(AppIconProvider::name), new AppIconProvider);
        // Both providers are registered before any case loads, since the cases mix an image file
        // with theme icon names.
        engine.addImageProvider(QLatin1String(AppThemeIconProvider::name),
                                new AppThemeIconProvider);
        for (const auto& [icon, withTheme] : cases) {
            const AppBundle app{folder / "Editor.AppImage",
                                "org.example.Editor",
                                "Editor",
                                std::nullopt,
                                false,
                                icon,
                                AppBundle::Kind::appImage,
                                std::nullopt};
            const QSize shown = testing::loadedImageSize(
                engine,
                "import QtQuick\nImage { cache: false; sourceSize.width: 40; "
                "sourceSize.height: 40 }",
                AppIconProvider::sourceFor(app));
            // Without a theme only the existing editor.png shows; every other case, missing.png
            // included, must give the one-pixel placeholder.
            const bool ownFile = icon && icon->ends_with("editor.png");
            EXPECT_EQ(shown, themeHasOne || ownFile ? withTheme : QSize(1, 1))
                << icon.value_or("(none)") << (themeHasOne ? " with" : " without") << " a theme";
        }
    }
}

}  // namespace
}  // namespace tandor
