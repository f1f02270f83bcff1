#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/DrawingWindow.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/CleanupHistory.hpp"

namespace tandor::bench {

// The put-back run's folder in away, on the other disk: files of 64 MB,
// synced, and its record in the history, as moved there from the home.
HistoryRecord writeAwayFolder(const std::string& away, int megabytes) {
    const std::string folder = away + "/Photos 2019";
    std::filesystem::create_directories(folder);
    const std::string block(std::size_t{1} << 20, 'p');
    for (int written = 0, file = 0; written < megabytes; ++file) {
        const int size = std::min(64, megabytes - written);
        std::ofstream out(folder + "/part " + std::to_string(file) + ".bin", std::ios::binary);
        for (int megabyte = 0; megabyte < size; ++megabyte) {
            out.write(block.data(), std::streamsize(block.size()));
        }
        written += size;
    }
    ::sync();
    HistoryRecord record(homeFolderPath() + "/Photos 2019", folder, std::int64_t{megabytes} << 20,
                         std::nullopt, std::chrono::system_clock::now());
    record.identity = FileIdentity::of(folder);
    CleanupHistory(CleanupHistory::defaultURL()).append({record});
    return record;
}

// The put-back child: the window drawing all the time on the History screen
// in the home the parent made, and History putting the folder back from the
// other disk. Prints "<gap ms> <put-back s> <stretch ms>", from the click to
// the history showing the record as put back.
int putBackInWindow(int argc, char** argv, int megabytes) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    const char* away = std::getenv(awayVariable);
    if (away == nullptr) {
        return 1;
    }
    const HistoryRecord record = writeAwayFolder(away, megabytes);

    DrawingWindow window;
    HistoryModel* shown = window.openOnHistory();
    if (shown == nullptr) {
        return 1;
    }
    HistoryModel& history = *shown;

    Clock::time_point start;
    Clock::time_point end;
    QObject::connect(&history, &HistoryModel::historyChanged, [&] {
        if (start != Clock::time_point{} && end == Clock::time_point{} &&
            history.status(record) == RestoreStatus::restored) {
            end = Clock::now();
            QTimer::singleShot(1000, [&] { application.quit(); });
        }
    });
    QTimer::singleShot(1000, [&] {
        start = Clock::now();
        // The first row is the session's header, the second its record.
        history.restoreRow(1);
    });
    // A put-back that fails says so in the message and ends the run there.
    QTimer::singleShot(std::chrono::minutes(10), [&] { application.quit(); });
    QGuiApplication::exec();
    if (end == Clock::time_point{}) {
        std::fprintf(stderr, "commit-window-bench: the folder was not put back: %s\n",
                     qPrintable(history.message()));
        return 1;
    }
    printRun(window, start, end);
    std::_Exit(0);
}

}  // namespace tandor::bench
