/*
 * UI tests that drive the real main window through MainWindowFixture. SetUp writes files under a
 * system root fixture and the fixture home, loads the window, then scans home with XDG_CACHE_HOME
 * pointed at xdg-cache, waiting until the scan is ready. Tests open the System Data tab, reach its
 * SystemDataModel as a child of the shown systemDataView item, and inspect shown items by object
 * name. One test replaces the model's services with a blocking inspection to watch the screen
 * during a re-measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "ApplicationEngine.hpp"
#include "MainWindow.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "SystemData/SystemDataModel.hpp"
#include "SystemRootFolder.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::click;

// With total 2,000,000 and available 500,000, the free legend reads "Free 500 KB". A positive
// unreadable count makes the logs item partial, which brings up the unreadable-folder hint; zero
// makes it measured.
SystemDataReport reportOf(std::int64_t logBytes, std::int64_t unreadable) {
    SystemDataReport report;
    report.volume = VolumeUsage{2'000'000, 500'000, std::nullopt};
    SystemDataItem logs;
    logs.kind = SystemDataItem::Kind::logs;
    logs.title = "Logs";
    logs.paths = {"/home/ann/Library/Logs"};
    logs.measurement = unreadable > 0 ? SystemDataItem::Measurement::partial(logBytes, unreadable)
                                      : SystemDataItem::Measurement::measured(logBytes);
    report.items = {logs};
    return report;
}

// The main window after a real scan of a fixture home whose cache folder
// XDG_CACHE_HOME moved while the scan ran, over a system root with a log and
// a temporary file, with the System Data tab shown.
class SystemDataTabTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::create_directories(system / "var/log");
        std::ofstream(system / "var/log/syslog") << "booted";
        std::filesystem::create_directories(system / "tmp");
        std::ofstream(system / "tmp/session") << "session";
        std::filesystem::create_directories(home / "Library/Logs");
        std::ofstream(home / "Library/Logs/app.log") << "log";
        std::filesystem::create_directories(home / "xdg-cache");
        std::ofstream(home / "xdg-cache/thumbnail.png") << "png";
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        // Set after the window loads and before scanHome, so the scan picks up the moved cache
        // folder.
        testing::EnvironmentOverride cacheHome;
        cacheHome.set("XDG_CACHE_HOME", home / "xdg-cache");
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    }

    // The paths of the row of this id.
    QStringList pathsOf(const QString& id) {
        // Returns an empty list when no row has the id.
        for (const auto& row : systemData()->rows()) {
            const auto fields = row.toMap();
            if (fields[QStringLiteral("id")].toString() == id) {
                return fields[QStringLiteral("paths")].toStringList();
            }
        }
        return {};
    }

    // Returns an empty string when nothing with that name is shown, so a missing item fails on
    // comparison rather than crashing.
    QString shownText(const char* name) const {
        const auto items = shown(name);
        return items.isEmpty() ? QString() : items.front()->property("text").toString();
    }

    // Returns null when the tab's view is not shown. Tests call it again after each tab change
    // because a new view brings a new model.
    SystemDataModel* systemData() const {
        const auto views = shown("systemDataView");
        return views.isEmpty()
                   ? nullptr
                   : views.front()->findChild<SystemDataModel*>(QStringLiteral("systemDataModel"));
    }

    const testing::SystemRootFolder system;
};

// The headline is checked by prefix only, since the measured size comes from the real scan. Log
// paths must list the home folder before the system one.
TEST_F(SystemDataTabTest, MeasuresWithTheScanTreeAndShowsTheLogsItFound) {
    showTab("System Data");
    ASSERT_NE(systemData(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemData()->hasReport(); }, 30'000));
    EXPECT_TRUE(shown("systemDataProgress").isEmpty());
    EXPECT_THAT(shownText("systemDataHeadline").toStdString(),
                ::testing::StartsWith("Tandor measured "));
    EXPECT_EQ(shown("volumeBar").size(), 1);
    EXPECT_TRUE(shown("purgeableLegend").isEmpty());
    EXPECT_TRUE(shown("systemDataHint").isEmpty());
    EXPECT_THAT(pathsOf(QStringLiteral("logs")),
                ::testing::ElementsAre(QString::fromStdString(home / "Library/Logs"),
                                       QString::fromStdString(system / "var/log")));
    EXPECT_TRUE(
        pathsOf(QStringLiteral("temporary")).contains(QString::fromStdString(system / "tmp")));
    EXPECT_TRUE(
        pathsOf(QStringLiteral("temporary")).contains(QString::fromStdString(home / "xdg-cache")))
        << "the cache folder of the scan, not one read again";
}

TEST_F(SystemDataTabTest, MeasureAgainKeepsTheOldReportOnScreenUntilTheNewOne) {
    showTab("System Data");
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemData() && systemData()->hasReport(); }, 30'000));
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // Replaces the inspection on the live model. The next measure then blocks until the test sets
    // release, returning 3 MB of logs with 4 unreadable folders.
    systemData()->setServices({[&](const FileNodePtr&, const HomePlaces&) {
                                   std::unique_lock lock(mutex);
                                   released.wait(lock, [&] { return release; });
                                   return reportOf(3'000'000, 4);
                               },
                               nullptr});
    const QString before = shownText("systemDataHeadline");

    // While the inspection is blocked, the button must be greyed and the old headline kept.
    click(shown("measureAgainButton").front());
    EXPECT_FALSE(shown("measureAgainButton").front()->isEnabled());
    EXPECT_EQ(shownText("systemDataHeadline"), before);
    {
        // The flag is set under the mutex so the waiting inspection cannot miss the notification.
        const std::lock_guard lock(mutex);
        release = true;
        released.notify_all();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !systemData()->isLoading(); }, 5000));
    EXPECT_EQ(shownText("systemDataHeadline"), "Tandor measured 3 MB of System Data");
    EXPECT_TRUE(shown("measureAgainButton").front()->isEnabled());
    EXPECT_EQ(shownText("fullDiskAccessHintText"),
              "4 folders could not be read. Your user account may not have permission to read "
              "them.");
    EXPECT_TRUE(shown("openSettings").isEmpty());
    EXPECT_EQ(shown("freeLegend").front()->property("text").toString(), "Free 500 KB");
}

// Measure Again comes with the tab, greyed while it measures, and moves none
// of the toolbar's other buttons: a click aimed at one lands on it.
TEST_F(SystemDataTabTest, TheToolbarsButtonsStayPutAsTheTabMeasures) {
    // Records each toolbar button's top-left corner in scene coordinates. A missing button yields
    // (-1, -1), so its disappearance also fails the comparison.
    const auto places = [&] {
        std::vector<QPointF> points;
        for (const char* name : {"assistantButton", "helpAndLanguageButton", "scanButton"}) {
            QQuickItem* button = first(name);
            points.push_back(button == nullptr ? QPointF(-1, -1)
                                               : button->mapToScene(QPointF(0, 0)));
        }
        return points;
    };
    settle();
    const std::vector<QPointF> before = places();
    showTab("System Data");
    ASSERT_FALSE(shown("measureAgainButton").isEmpty());
    EXPECT_EQ(places(), before) << "while it measures";
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemData() && systemData()->hasReport(); }, 30'000));
    settle();
    EXPECT_EQ(places(), before) << "once it has measured";
}

// Each showing of the tab is a new view with a new model that measures anew;
// the button belongs to the tab alone.
TEST_F(SystemDataTabTest, ShowingTheTabAgainMakesANewModel) {
    // Before the tab is shown, the toolbar has no Measure Again button.
    EXPECT_TRUE(shown("measureAgainButton").isEmpty());
    showTab("System Data");
    auto* first = systemData();
    ASSERT_NE(first, nullptr);
    const QPointer<SystemDataModel> firstModel(first);
    showTab("Suggestions");
    EXPECT_TRUE(shown("measureAgainButton").isEmpty());
    showTab("System Data");
    EXPECT_NE(systemData(), nullptr);
    // The first model's destruction may not happen at once, so the QPointer is polled until it
    // turns null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstModel.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemData()->hasReport(); }, 30'000));
}

}  // namespace
}  // namespace tandor
