// Commits a pile of small files through the application's own commit (the
// pile's commit, as the "Move to Trash" button calls it) while the main window
// keeps asking for frames, and prints the longest gap between two frames the
// window drew and the commit's time; then moves the same files with
// "gio trash" for comparison. With --put-back it puts a large folder back from
// History across disks instead, and prints the longest gap between frames
// while the folder is copied back. Every run also prints the longest time the
// window's thread went without coming back to its event loop (a timer asks
// to tick every 2 ms; the longest gap between ticks): what a person feels as a
// frozen window, which the offscreen frames alone do not show.
//
//   commit-window-bench [files, default 10000] [runs, default 3]
//   commit-window-bench --put-back [megabytes, default 2048] [runs, default 3]
//
// Each run builds a fresh home folder in $TMPDIR (default /tmp; it should lie
// on a real disk, not on tmpfs, or the syncs cost nothing), writes the files
// and syncs. A child process (this program again) starts the application on
// the offscreen platform with the software renderer, which draws on the
// window's own thread, in that home, puts the files on the pile and, once the
// window has drawn for a second, commits. The peer gets a home of its own
// with the same files; it is skipped when gio (Debian package libglib2.0-bin)
// is missing. The last line is:
// commit-window-bench: files=<n> runs=<n> gap_ms=<median> commit_s=<median> gio_s=<median|none>
//   stretch_ms=<median>
//
// A put-back run makes its home in /var/tmp (a real disk) and the folder,
// files of 64 MB, in /dev/shm, with a history record that says the folder
// was moved there from the home; the child shows the History screen and,
// once the window has drawn for a second, puts the folder back from it,
// which copies it to the other disk. The last line is:
// commit-window-bench put-back: megabytes=<n> runs=<n> gap_ms=<median> put_back_s=<median>
//   stretch_ms=<median>
//
//   commit-window-bench --history [files, default 5000] [runs, default 3]
//
// A history run shows the History screen and times, one after the other, what
// a person does with many copies of a file: adding them to the pile, taking
// them off again (Undo), adding them again, committing them, History's
// Refresh, putting one item back, then all the others (Restore All), and the
// whole cycle twice more (memory that grows after the first cycle shows in
// the third), each once the window has drawn for half a second. A
// commit's and a Refresh's step end when History shows what it read again.
// Each step prints its longest gap between frames, its time, the bytes the
// process wrote meanwhile and the process's resident memory after it, which
// counts what the allocator keeps of what was freed; the
// last lines, one a step and cycle, are:
// commit-window-bench history: step=<name> cycle=<n> files=<n> runs=<n> gap_ms=<median>
//   seconds=<median> written_mb=<median> rss_mb=<median> stretch_ms=<median>
//
//   commit-window-bench --scan [files, default 71000] [runs, default 3]
//   commit-window-bench --photos [photos, default 100] [runs, default 3]
//
// A scan run scans a generated home of that many files, most of them small,
// in caches, code projects, mail, documents, pictures and downloads, with
// the window on the screen it opens with. A photos run scans a home of generated
// photos (3000 × 2250 JPEGs in bursts of five shots of one scene, above the
// size the scan keeps apart), searches it on the Duplicates tab and then
// opens Similar photos for the first time, until its first picture shows.
// Each step's figures count the second after its end as well, where the
// window takes what the step made; they are printed as a history run's, with
// "scan" or "photos" for "history".
//
//   commit-window-bench --swipe [files, default 5000] [runs, default 3]
//   commit-window-bench --duplicates [copies, default 5001] [runs, default 3]
//
// A swipe run makes its home in /var/tmp with a folder of that many small
// files in Downloads and a sorting folder in /dev/shm, another disk, as the
// Move destination; it scans, opens Swipe, starts the Downloads deck, moves
// the folder with Swipe up and puts it back with the undo. A duplicates run
// scans a home of that many identical copies of a 1 MB file and searches it
// on the Duplicates tab. Their lines are a history run's, with "swipe" or
// "duplicates" for "history".
//
//   commit-window-bench --memory [files, default 74000] [cycles, default 3]
//
// A memory run writes a home of about that many files, as a scan run's,
// 5,000 of them small files for the pile, and runs in one process, on the
// History screen, that many cycles of what a long day does: a scan, the 5,000
// onto the pile, their commit and Restore All. Then it starts afresh on the
// same home and history: the History screen idle, then a scan. It prints the
// process's resident memory three seconds after each step, which counts what
// the allocator keeps of what was freed, beside the bytes its allocations
// hold (heap_mb), which does not, and last:
// commit-window-bench memory: files=<n> cycles=<n> fresh_idle_mb=<n>
//   fresh_scan_mb=<n> last_mb=<n> last_to_fresh=<last / fresh_scan>
#include <QtQml/qqmlextensionplugin.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "ApplicationStart.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "FindItem.hpp"
#include "History/HistoryModel.hpp"
#include "PhotoBursts.hpp"
#include "Pile/PileModel.hpp"
#include "RunTimings.hpp"
#include "Shell/ScanMemoryRelease.hpp"
#include "Shell/ScanModel.hpp"
#include "Shell/ShellSettings.hpp"
#include "Sorting/SortingModel.hpp"
#include "Swipe/SwipeModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TrashBenchSupport.hpp"

Q_IMPORT_QML_PLUGIN(TandorPlugin)
Q_IMPORT_QML_PLUGIN(Tandor_SharedPlugin)

namespace {

using namespace tandor;
using Clock = std::chrono::steady_clock;

constexpr auto childArgument = "--commit-in-window";
constexpr auto putBackArgument = "--put-back";
constexpr auto putBackChildArgument = "--put-back-in-window";
constexpr auto historyArgument = "--history";
constexpr auto historyChildArgument = "--history-in-window";
constexpr auto scanArgument = "--scan";
constexpr auto scanChildArgument = "--scan-in-window";
constexpr auto photosArgument = "--photos";
constexpr auto photosChildArgument = "--photos-in-window";
constexpr auto swipeArgument = "--swipe";
constexpr auto swipeChildArgument = "--swipe-in-window";
constexpr auto duplicatesArgument = "--duplicates";
constexpr auto duplicatesChildArgument = "--duplicates-in-window";
constexpr auto memoryArgument = "--memory";
constexpr auto memoryChildArgument = "--memory-in-window";
constexpr auto freshChildArgument = "--memory-fresh-in-window";
// The files each cycle of a memory run puts on the pile.
constexpr int memoryPileFiles = 5000;
// How long a memory run's step waits after its end before the resident
// memory is read: the application gives back what a job freed a moment after
// it ends.
constexpr std::chrono::seconds memorySettling{3};
constexpr std::size_t historyCycles = 3;
// Where the parent made the put-back run's folder, or the swipe run's sorting
// folder, on the other disk.
constexpr auto awayVariable = "TANDOR_BENCH_AWAY";

// The run's home: a fresh one, with the settings and caches in it too.
std::string makeHome() {
    const std::string home = bench::makeTrashHome("tandor-commit-window-bench");
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    return home;
}

std::vector<ReviewPile::Entry> writeFiles(const std::string& home, int files) {
    std::vector<ReviewPile::Entry> entries;
    for (int i = 0; i < files; ++i) {
        const bench::SmallFile file = bench::writeSmallFile(home, i);
        entries.push_back({file.path, file.size, "bench"});
    }
    ::sync();
    return entries;
}

// The longest time between two frames from the last frame before start to the
// first frame after end, in milliseconds.
double longestGap(const std::vector<Clock::time_point>& frames, Clock::time_point start,
                  Clock::time_point end) {
    double longest = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i] >= start && frames[i - 1] <= end) {
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
        }
    }
    return longest;
}

void prepareApplication() {
    ApplicationStart::nameAndStyle();
    QSettings().setValue(ShellSettings::didFinishOnboardingKey, true);
}

// The application's main window, asking for a frame after every frame, with
// the time of each frame it drew.
class DrawingWindow {
  public:
    // False when the window could not be made.
    bool open() {
        ApplicationEngine::prepare(engine_, model_);
        DuplicatesModel::prepare(engine_, &duplicates_);
        engine_.load(QUrl(QStringLiteral("qrc:/Tandor/Shell/Main.qml")));
        window_ = qobject_cast<QQuickWindow*>(engine_.rootObjects().value(0));
        if (window_ == nullptr) {
            return false;
        }
        window_->setProperty("showSplash", false);
        frames_.reserve(100'000);
        QObject::connect(
            window_, &QQuickWindow::frameSwapped, window_,
            [this] {
                frames_.push_back(Clock::now());
                window_->update();
            },
            Qt::DirectConnection);
        window_->update();
        ticks_.reserve(1'000'000);
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(2);
        QObject::connect(&tick_, &QTimer::timeout, [this] { ticks_.push_back(Clock::now()); });
        tick_.start();
        return true;
    }

    ScanModel& model() { return model_; }
    DuplicatesModel& duplicates() { return duplicates_; }
    const std::vector<Clock::time_point>& frames() const { return frames_; }
    // The times the window's thread came back to its event loop.
    const std::vector<Clock::time_point>& ticks() const { return ticks_; }

    void showTab(const QString& title) {
        window_->findChild<QObject*>(QStringLiteral("contentViewModel"))->setProperty("tab", title);
    }
    // Opens the window on the History screen: its model, or null when the
    // window could not be made or the screen does not show.
    HistoryModel* openOnHistory() {
        if (!open()) {
            return nullptr;
        }
        showTab(QStringLiteral("History"));
        return findHistory();
    }
    // The History screen's model, once the screen shows; null when it does not.
    HistoryModel* findHistory() {
        HistoryModel* history = nullptr;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (history == nullptr && Clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            history = window_->findChild<HistoryModel*>(QStringLiteral("historyModel"));
        }
        return history;
    }

    // The screen's object of that type and name, or null.
    template <typename Object>
    Object* find(const QString& name) const {
        return window_->findChild<Object*>(name);
    }

    // The visible item of that name, or null.
    QQuickItem* findItem(const QString& name) const {
        return bench::findItem(window_->contentItem(), name);
    }

  private:
    ScanModel model_;
    DuplicatesModel duplicates_{model_};
    ScanMemoryRelease memoryRelease_{model_};
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    std::vector<Clock::time_point> frames_;
    QTimer tick_;
    std::vector<Clock::time_point> ticks_;
};

// Prints "<gap ms> <s> <stretch ms>".
void printRun(const DrawingWindow& window, Clock::time_point start, Clock::time_point end) {
    std::printf("%.1f %.3f %.1f\n", longestGap(window.frames(), start, end),
                std::chrono::duration<double>(end - start).count(),
                longestGap(window.ticks(), start, end));
    std::fflush(stdout);
}

// The child: the application's window in the home the parent made, drawing
// all the time, and one commit of the files. Prints "<gap ms> <commit s>".
int commitInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    std::vector<ReviewPile::Entry> entries = writeFiles(homeFolderPath(), files);

    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    PileModel& pile = *window.model().pile();
    pile.add(std::move(entries));

    Clock::time_point start;
    Clock::time_point end;
    QObject::connect(&pile, &PileModel::committed, [&] {
        end = Clock::now();
        // A second of frames after the commit closes its last gap.
        QTimer::singleShot(1000, [&] { application.quit(); });
    });
    QTimer::singleShot(1000, [&] {
        start = Clock::now();
        pile.commit();
    });
    QGuiApplication::exec();
    if (pile.count() != 0) {
        std::fprintf(stderr, "commit-window-bench: the commit left %d of %d files on the pile\n",
                     pile.count(), files);
        return 1;
    }
    printRun(window, start, end);
    // Tearing down is not part of the figures.
    std::_Exit(0);
}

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

// A counter of the process's, from /proc/self/<file>, or 0.
long long procCounter(const char* file, const std::string& name) {
    std::ifstream in(std::string("/proc/self/") + file);
    std::string key;
    long long value = 0;
    while (in >> key) {
        if (key == name) {
            in >> value;
            return value;
        }
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

// The bytes the program's allocations hold now, which unlike the resident
// memory leaves out what the allocator keeps of what was freed; 0 where the
// C library cannot tell.
long long liveHeapKilobytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
#else
    return 0;
#endif
}

// One step of a history run: what it starts, and when it has ended (right
// away for a step that runs on the window's thread).
struct HistoryStep {
    const char* name;
    std::function<void()> start;
    std::function<bool()> isDone = [] { return true; };
    // How long after its end the window's frames still count for the step.
    std::chrono::milliseconds after{0};
};

// Runs the steps one after the other, each once the window has drawn for
// half a second after the one before, and prints "<name> <gap ms> <s>
// <bytes written> <resident kB> <stretch ms> <live heap kB>" for each.
class HistorySteps {
  public:
    HistorySteps(const DrawingWindow& window, std::vector<HistoryStep> steps)
        : window_(window), steps_(std::move(steps)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { check(); });
    }

    void run() {
        QTimer::singleShot(500, [this] { startNext(); });
    }
    bool isComplete() const { return next_ == steps_.size() && !running_; }

  private:
    void startNext() {
        if (next_ == steps_.size()) {
            QCoreApplication::quit();
            return;
        }
        written_ = procCounter("io", "wchar:");
        start_ = Clock::now();
        running_ = true;
        steps_[next_].start();
        check();
        if (running_) {
            poll_.start();
        }
    }

    void check() {
        if (!running_ || !steps_[next_].isDone()) {
            return;
        }
        const auto end = Clock::now();
        poll_.stop();
        running_ = false;
        const long long written = procCounter("io", "wchar:") - written_;
        const auto after = steps_[next_].after;
        // The first frame after the end closes the step's last gap.
        QTimer::singleShot(after + std::chrono::milliseconds(500), [this, end, after, written] {
            std::printf("%s %.1f %.3f %lld %lld %.1f %lld\n", steps_[next_].name,
                        longestGap(window_.frames(), start_, end + after),
                        std::chrono::duration<double>(end - start_).count(), written,
                        procCounter("status", "VmRSS:"),
                        longestGap(window_.ticks(), start_, end + after), liveHeapKilobytes());
            std::fflush(stdout);
            ++next_;
            startNext();
        });
    }

    const DrawingWindow& window_;
    std::vector<HistoryStep> steps_;
    std::size_t next_ = 0;
    bool running_ = false;
    Clock::time_point start_;
    long long written_ = 0;
    QTimer poll_;
};

// The row of the first record that can be put back; 0, the newest session's
// header, when there is none.
int firstRestorableRow(const HistoryModel& history) {
    for (int row = 0; row < history.rowCount(); ++row) {
        if (history.data(history.index(row), HistoryModel::StatusRole).toString() ==
            QLatin1String("restorable")) {
            return row;
        }
    }
    return 0;
}

// The history child: the window drawing all the time on the History screen
// in the home the parent made, and the steps of a history run on the files.
int historyInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    const std::vector<ReviewPile::Entry> entries = writeFiles(homeFolderPath(), files);

    DrawingWindow window;
    HistoryModel* history = window.openOnHistory();
    if (history == nullptr) {
        return 1;
    }
    PileModel& pile = *window.model().pile();
    const auto add = [&] { pile.add(entries); };
    const auto isBack = [&] { return !history->isRestoring(); };
    // The history read on the pool after a commit and by Refresh ends its
    // step when the screen shows it.
    int shown = 0;
    int awaited = 0;
    QObject::connect(history, &HistoryModel::historyChanged, [&] { ++shown; });
    const auto awaitHistory = [&] { awaited = shown + 1; };
    const auto historyShows = [&] { return shown >= awaited; };
    std::vector<HistoryStep> steps;
    for (std::size_t cycle = 0; cycle < historyCycles; ++cycle) {
        steps.push_back({"add", add});
        steps.push_back({"take-off", [&] { pile.undoLastAddition(); }});
        steps.push_back({"add", add});
        steps.push_back({"commit",
                         [&] {
                             awaitHistory();
                             pile.commit();
                         },
                         historyShows});
        steps.push_back({"refresh",
                         [&] {
                             awaitHistory();
                             history->refresh();
                         },
                         historyShows});
        // A cycle's commit joins the session of the cycle before, whose
        // records are put back already.
        steps.push_back(
            {"put-back-one", [&] { history->restoreRow(firstRestorableRow(*history)); }, isBack});
        steps.push_back({"restore-all", [&] { history->restoreRow(0); }, isBack});
    }
    HistorySteps run(window, std::move(steps));
    run.run();
    QTimer::singleShot(std::chrono::minutes(20), [&] { application.quit(); });
    QGuiApplication::exec();
    if (!run.isComplete() || pile.count() != 0) {
        std::fprintf(stderr, "commit-window-bench: the history run stopped: %s\n",
                     qPrintable(history->message()));
        return 1;
    }
    std::_Exit(0);
}

// Writes files of size bytes, name-0 … name-<count - 1>, into folder; a
// file from 64 kB on is allocated rather than written.
void writeFolder(const std::string& folder, const char* name, int count, std::int64_t size) {
    std::filesystem::create_directories(folder);
    const std::string small(static_cast<std::size_t>(std::min<std::int64_t>(size, 1 << 16)), 's');
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/" + name + "-" + std::to_string(i);
        if (size < (1 << 16)) {
            std::ofstream(path, std::ios::binary) << small;
        } else {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::posix_fallocate(fd, 0, size) != 0) {
                throw std::runtime_error("cannot allocate " + path);
            }
            ::close(fd);
        }
    }
}

// A home of about files files, spread as a lived-in one: caches of many
// small files, code projects with their packages, mail, documents, pictures,
// music and downloads, nine hundred of the 71,000 of a megabyte or more.
void writeHome(const std::string& home, int files) {
    struct Part {
        const char* folder;
        const char* name;
        // Thousandths of the files, in folders of perFolder.
        int share;
        int perFolder;
        std::int64_t size;
    };
    constexpr Part parts[] = {
        {".cache/thumbnails/large", "thumb", 140, 500, 9'000},
        {".cache/browser/cache2/entries", "entry", 140, 250, 8'000},
        {"Projects/web/node_modules", "index.js", 317, 12, 2'500},
        {"Projects/tool/.git/objects", "object", 100, 40, 1'200},
        {".local/share/mail/INBOX/cur", "message", 140, 1'000, 6'000},
        {"Documents/Archive", "note.txt", 100, 60, 8'000},
        {"Pictures/2023", "IMG.jpg", 30, 100, 150'000},
        {"Pictures/2024", "DSC.jpg", 8, 100, 1'200'000},
        {"Music/Albums", "track.flac", 4, 12, 1'100'000},
        {"Downloads", "setup.bin", 1, 50, 4'000'000},
    };
    for (const Part& part : parts) {
        const int count = std::max(1, static_cast<int>(std::int64_t{files} * part.share / 1000));
        for (int folder = 0; folder * part.perFolder < count; ++folder) {
            writeFolder(home + "/" + part.folder + "/" + std::to_string(folder), part.name,
                        std::min(part.perFolder, count - folder * part.perFolder), part.size);
        }
    }
    ::sync();
}

// Writes photos 3000 × 2250 JPEGs into folder, in bursts of five shots of one
// scene taken seconds apart.
void writePhotos(const std::string& folder, int photos) {
    bench::writePhotoBursts(folder, photos, 3000, 2250);
    ::sync();
}

// The scan of the window's home, started by its Scan button's call, ending
// when the scan does.
HistoryStep scanStep(DrawingWindow& window) {
    return {"scan", [&] { window.model().scanHome(); },
            [&] { return !window.model().isScanning(); }, std::chrono::seconds(1)};
}

// Runs the steps in the window and ends the child when they have.
int runStepsInWindow(QGuiApplication& application, DrawingWindow& window,
                     std::vector<HistoryStep> steps) {
    HistorySteps run(window, std::move(steps));
    run.run();
    QTimer::singleShot(std::chrono::minutes(20), [&] { application.quit(); });
    QGuiApplication::exec();
    if (!run.isComplete()) {
        std::fprintf(stderr, "commit-window-bench: the run stopped before its end\n");
        return 1;
    }
    std::_Exit(0);
}

// The scan child: the window drawing all the time on the Results screen in
// the home the parent made, and a scan of a home of about files files.
int scanInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    writeHome(homeFolderPath(), files);
    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    return runStepsInWindow(application, window, {scanStep(window)});
}

// The photos child: the window drawing all the time in the home the parent
// made, a scan of its photos, their search on the Duplicates tab, and the
// first open of Similar photos until its first picture shows.
int photosInWindow(int argc, char** argv, int photos) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    writePhotos(homeFolderPath() + "/Pictures/Camera", photos);
    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    DuplicatesModel& duplicates = window.duplicates();
    const auto isShown = [&] {
        const QQuickItem* picture = window.findItem(QStringLiteral("photoImage"));
        return picture != nullptr && picture->property("status").toInt() == 1;
    };
    return runStepsInWindow(
        application, window,
        {scanStep(window),
         {"duplicates-search",
          [&] {
              window.showTab(QStringLiteral("Duplicates"));
              duplicates.run();
          },
          [&] { return duplicates.phaseName() == QLatin1String("ready"); },
          std::chrono::seconds(1)},
         {"similar-photos-open",
          [&] { window.findItem(QStringLiteral("duplicatesView"))->setProperty("mode", 1); },
          isShown, std::chrono::seconds(1)}});
}

// The swipe child: the window drawing all the time in the home the parent
// made, with a folder of files small files in Downloads and the sorting
// folder the parent made on the other disk as the Move destination: a scan,
// Swipe's decks, the Downloads deck, Swipe up on the folder, which moves it to
// the other disk, and its undo, which moves it back.
int swipeInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    const char* away = std::getenv(awayVariable);
    if (away == nullptr) {
        return 1;
    }
    const std::string downloads = homeFolderPath() + "/Downloads";
    writeFolder(downloads + "/Big folder", "file", files, 1000);
    ::sync();
    const SortingFolder destination =
        SortingStore(SortingStore::defaultURL()).addFolder(away, std::chrono::system_clock::now());
    QSettings().setValue(SortingModel::destinationKey,
                         QString::fromStdString(destination.id.string()));

    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    SwipeModel& swipe = *window.model().swipe();
    SwipeReview* review = nullptr;
    const auto isAt = [&](const std::string& folder) {
        return !swipe.isBusy() && std::filesystem::exists(folder + "/Big folder");
    };
    return runStepsInWindow(application, window,
                            {scanStep(window),
                             {"swipe-deal", [&] { window.showTab(QStringLiteral("Swipe")); },
                              [&] {
                                  review = window.find<SwipeReview>(QStringLiteral("swipeReview"));
                                  return review != nullptr && !swipe.decks().empty() &&
                                         swipe.decks().front().count > 0;
                              }},
                             {"swipe-start", [&] { review->start(0); }},
                             {"swipe-move", [&] { review->decide(QStringLiteral("move")); },
                              [&] { return isAt(away); }, std::chrono::seconds(1)},
                             {"swipe-put-back", [&] { review->undo(); },
                              [&] { return isAt(downloads); }, std::chrono::seconds(1)}});
}

// The duplicates child: the window drawing all the time in the home the
// parent made, with that many identical copies of a file of a megabyte: a
// scan and the search on the Duplicates tab.
int duplicatesInWindow(int argc, char** argv, int copies) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    for (int folder = 0; folder * 500 < copies; ++folder) {
        writeFolder(homeFolderPath() + "/Copies/" + std::to_string(folder), "copy.dat",
                    std::min(500, copies - folder * 500), 1'100'000);
    }
    ::sync();
    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    DuplicatesModel& duplicates = window.duplicates();
    return runStepsInWindow(application, window,
                            {scanStep(window),
                             {"duplicates-search",
                              [&] {
                                  window.showTab(QStringLiteral("Duplicates"));
                                  duplicates.run();
                              },
                              [&] { return duplicates.phaseName() == QLatin1String("ready"); },
                              std::chrono::seconds(1)}});
}

// The memory child: the window drawing all the time on the History screen
// in the home the parent wrote, and cycles of what a long day does there: a
// scan, the pile's files onto the pile, their commit and Restore All.
int memoryInWindow(int argc, char** argv, int cycles) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    const std::vector<ReviewPile::Entry> entries = writeFiles(homeFolderPath(), memoryPileFiles);
    DrawingWindow window;
    HistoryModel* history = window.openOnHistory();
    if (history == nullptr) {
        return 1;
    }
    PileModel& pile = *window.model().pile();
    int shown = 0;
    int awaited = 0;
    QObject::connect(history, &HistoryModel::historyChanged, [&] { ++shown; });
    std::vector<HistoryStep> steps{{"idle", [] {}}};
    for (int cycle = 0; cycle < cycles; ++cycle) {
        steps.push_back(scanStep(window));
        steps.push_back({"add", [&] { pile.add(entries); }});
        steps.push_back({"commit",
                         [&] {
                             awaited = shown + 1;
                             pile.commit();
                         },
                         [&] { return shown >= awaited; }});
        steps.push_back({"restore-all", [&] { history->restoreRow(0); },
                         [&] { return !history->isRestoring(); }});
    }
    for (auto& step : steps) {
        step.after = memorySettling;
    }
    return runStepsInWindow(application, window, std::move(steps));
}

// The fresh start after a memory run: the window on the History screen in
// the same home with the same history, idle, then a scan.
int freshInWindow(int argc, char** argv, int) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    DrawingWindow window;
    if (window.openOnHistory() == nullptr) {
        return 1;
    }
    return runStepsInWindow(application, window,
                            {{"idle", [] {}, [] { return true; }, memorySettling},
                             {"scan", [&] { window.model().scanHome(); },
                              [&] { return !window.model().isScanning(); }, memorySettling}});
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

struct WindowRun {
    double gapMilliseconds = 0;
    // The commit's or the put-back's.
    double seconds = 0;
    // The longest time the window's thread did not come back to its loop.
    double stretchMilliseconds = 0;
};

// One run of the child (argument, count) in the home the parent made, which
// goes with the run.
WindowRun runChild(const std::string& program, const char* argument, int count,
                   const std::string& home) {
    const std::string command =
        quoted(program) + " " + argument + " " + std::to_string(count) + " 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    WindowRun run;
    const bool read = child != nullptr && std::fscanf(child, "%lf %lf %lf", &run.gapMilliseconds,
                                                      &run.seconds, &run.stretchMilliseconds) == 3;
    const int status = child != nullptr ? ::pclose(child) : -1;
    std::filesystem::remove_all(home);
    if (!read || status != 0) {
        throw std::runtime_error(std::string("the run in the window failed; run \"") + program +
                                 " " + argument + " " + std::to_string(count) + "\" to see why");
    }
    return run;
}

// One commit run in a fresh home.
WindowRun runInWindow(const std::string& program, int files) {
    return runChild(program, childArgument, files, makeHome());
}

// A fresh folder in /dev/shm, another disk than the home's in /var/tmp, for
// the child to find in awayVariable.
std::string makeAway() {
    std::string away = "/dev/shm/tandor-commit-window-bench-XXXXXX";
    if (::mkdtemp(away.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder in /dev/shm");
    }
    ::setenv(awayVariable, away.c_str(), 1);
    return away;
}

// One put-back run: a fresh home on the disk, the folder on /dev/shm.
WindowRun runPutBack(const std::string& program, int megabytes) {
    ::setenv("TMPDIR", "/var/tmp", 1);
    const std::string home = makeHome();
    std::string away;
    try {
        away = makeAway();
    } catch (...) {
        std::filesystem::remove_all(home);
        throw;
    }
    try {
        const WindowRun run = runChild(program, putBackChildArgument, megabytes, home);
        std::filesystem::remove_all(away);
        return run;
    } catch (...) {
        std::filesystem::remove_all(away);
        throw;
    }
}

// The put-back runs and their last line.
int putBackRuns(const std::string& program, int megabytes, int runs) {
    std::vector<double> gaps;
    std::vector<double> seconds;
    std::vector<double> stretches;
    for (int run = 1; run <= runs; ++run) {
        const WindowRun window = runPutBack(program, megabytes);
        gaps.push_back(window.gapMilliseconds);
        seconds.push_back(window.seconds);
        stretches.push_back(window.stretchMilliseconds);
        std::printf(
            "run %d: longest gap between frames %.1f ms, window thread busy %.1f ms, put back "
            "%.3f s\n",
            run, window.gapMilliseconds, window.stretchMilliseconds, window.seconds);
        std::fflush(stdout);
    }
    std::printf(
        "commit-window-bench put-back: megabytes=%d runs=%d gap_ms=%.1f put_back_s=%.3f "
        "stretch_ms=%.1f\n",
        megabytes, runs, bench::percentile(gaps, 0.5), bench::percentile(seconds, 0.5),
        bench::percentile(stretches, 0.5));
    return 0;
}

// One step of a history run as the child printed it.
struct StepFigures {
    std::string name;
    double gapMilliseconds = 0;
    double seconds = 0;
    double writtenMegabytes = 0;
    double residentMegabytes = 0;
    double stretchMilliseconds = 0;
    double heapMegabytes = 0;
};

// The steps the child (argument, count) printed, in order, in the home the
// caller made.
std::vector<StepFigures> childSteps(const std::string& program, const char* argument, int count) {
    const std::string command =
        quoted(program) + " " + argument + " " + std::to_string(count) + " 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    std::vector<StepFigures> steps;
    char name[32];
    double gap = 0;
    double seconds = 0;
    long long written = 0;
    long long resident = 0;
    double stretch = 0;
    long long heap = 0;
    while (child != nullptr && std::fscanf(child, "%31s %lf %lf %lld %lld %lf %lld", name, &gap,
                                           &seconds, &written, &resident, &stretch, &heap) == 7) {
        steps.push_back({name, gap, seconds, double(written) / 1e6, double(resident) / 1024,
                         stretch, double(heap) / 1024});
    }
    const int status = child != nullptr ? ::pclose(child) : -1;
    if (status != 0 || steps.empty()) {
        throw std::runtime_error(std::string("the run failed; run \"") + program + " " + argument +
                                 " " + std::to_string(count) + "\" to see why");
    }
    return steps;
}

// One run of the child (argument, count) that prints steps, in a fresh home:
// its steps in order.
std::vector<StepFigures> runSteps(const std::string& program, const char* argument, int count) {
    const std::string home = makeHome();
    const std::optional<std::string> away =
        std::strcmp(argument, swipeChildArgument) == 0 ? std::optional(makeAway()) : std::nullopt;
    const auto removeRunFolders = [&] {
        std::filesystem::remove_all(home);
        if (away) {
            std::filesystem::remove_all(*away);
        }
    };
    try {
        std::vector<StepFigures> steps = childSteps(program, argument, count);
        removeRunFolders();
        return steps;
    } catch (...) {
        removeRunFolders();
        throw;
    }
}

// The runs of a child that prints steps, in cycles of as many steps each, and
// their last lines: "commit-window-bench <label>: step=… cycle=… <counted>=…".
int stepRuns(const std::string& program, const char* label, const char* argument,
             const char* counted, int count, int runs, std::size_t cycles) {
    std::vector<std::vector<StepFigures>> all;
    for (int run = 1; run <= runs; ++run) {
        all.push_back(runSteps(program, argument, count));
        std::printf("run %d:", run);
        for (const auto& step : all.back()) {
            std::printf(" %s %.0f ms (busy %.0f ms)", step.name.c_str(), step.gapMilliseconds,
                        step.stretchMilliseconds);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const std::size_t stepsPerCycle = all.front().size() / cycles;
    for (std::size_t index = 0; index < all.front().size(); ++index) {
        std::vector<double> gaps;
        std::vector<double> seconds;
        std::vector<double> written;
        std::vector<double> resident;
        std::vector<double> stretches;
        for (const auto& run : all) {
            if (index < run.size()) {
                gaps.push_back(run[index].gapMilliseconds);
                seconds.push_back(run[index].seconds);
                written.push_back(run[index].writtenMegabytes);
                resident.push_back(run[index].residentMegabytes);
                stretches.push_back(run[index].stretchMilliseconds);
            }
        }
        std::printf(
            "commit-window-bench %s: step=%s cycle=%zu %s=%d runs=%d gap_ms=%.1f "
            "seconds=%.3f written_mb=%.1f rss_mb=%.0f stretch_ms=%.1f\n",
            label, all.front()[index].name.c_str(),
            index / std::max<std::size_t>(stepsPerCycle, 1) + 1, counted, count, runs,
            bench::percentile(gaps, 0.5), bench::percentile(seconds, 0.5),
            bench::percentile(written, 0.5), bench::percentile(resident, 0.5),
            bench::percentile(stretches, 0.5));
    }
    return 0;
}

// The resident memory after the last step of that name.
double lastResident(const std::vector<StepFigures>& steps, const std::string& name) {
    const auto found = std::find_if(steps.rbegin(), steps.rend(),
                                    [&](const StepFigures& step) { return step.name == name; });
    return found != steps.rend() ? found->residentMegabytes : 0;
}

// A memory run: a home of about files files, the cycles in one process,
// then a fresh start on the same home and history; the lines a cycle and
// the comparison.
int memoryRun(const std::string& program, int files, int cycles) {
    const std::string home = makeHome();
    std::vector<StepFigures> day;
    std::vector<StepFigures> fresh;
    try {
        writeHome(home, std::max(files - memoryPileFiles, 1));
        day = childSteps(program, memoryChildArgument, cycles);
        fresh = childSteps(program, freshChildArgument, 1);
    } catch (...) {
        std::filesystem::remove_all(home);
        throw;
    }
    std::filesystem::remove_all(home);
    int cycle = 0;
    for (const auto& step : day) {
        cycle += step.name == "scan" ? 1 : 0;
        std::printf(
            "commit-window-bench memory: step=%s cycle=%d seconds=%.3f rss_mb=%.0f heap_mb=%.1f\n",
            step.name.c_str(), cycle, step.seconds, step.residentMegabytes, step.heapMegabytes);
    }
    const double last = lastResident(day, "restore-all");
    const double freshScan = lastResident(fresh, "scan");
    std::printf(
        "commit-window-bench memory: files=%d cycles=%d fresh_idle_mb=%.0f fresh_scan_mb=%.0f "
        "last_mb=%.0f last_to_fresh=%.2f\n",
        files, cycles, lastResident(fresh, "idle"), freshScan, last,
        freshScan > 0 ? last / freshScan : 0);
    return 0;
}

// The folder on PATH that holds an executable gio, or nothing.
std::optional<std::string> gioProgram() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/gio";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// "gio trash" of the same files in a fresh home: its seconds.
double runGio(const std::string& gio, int files) {
    const std::string home = makeHome();
    const std::vector<ReviewPile::Entry> entries = writeFiles(home, files);
    std::vector<std::string> arguments{gio, "trash"};
    for (const auto& entry : entries) {
        arguments.push_back(entry.path);
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(gio.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    const bool allGone = std::none_of(entries.begin(), entries.end(), [](const auto& entry) {
        return std::filesystem::exists(entry.path);
    });
    std::filesystem::remove_all(home);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !allGone) {
        throw std::runtime_error("gio trash failed");
    }
    return seconds;
}

std::string ownProgram() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot find this program: " + error.message());
    }
    return program.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (int count = 0; argc == 3 && bench::parseCount(argv[2], count)) {
        if (std::strcmp(argv[1], childArgument) == 0) {
            return commitInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], putBackChildArgument) == 0) {
            return putBackInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], historyChildArgument) == 0) {
            return historyInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], scanChildArgument) == 0) {
            return scanInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], photosChildArgument) == 0) {
            return photosInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], swipeChildArgument) == 0) {
            return swipeInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], duplicatesChildArgument) == 0) {
            return duplicatesInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], memoryChildArgument) == 0) {
            return memoryInWindow(argc, argv, count);
        }
        if (std::strcmp(argv[1], freshChildArgument) == 0) {
            return freshInWindow(argc, argv, count);
        }
    }
    const auto isMode = [&](const char* argument) {
        return argc > 1 && std::strcmp(argv[1], argument) == 0;
    };
    const bool putBack = isMode(putBackArgument);
    const bool historySteps = isMode(historyArgument);
    const bool scan = isMode(scanArgument);
    const bool photos = isMode(photosArgument);
    const bool swipe = isMode(swipeArgument);
    const bool duplicates = isMode(duplicatesArgument);
    const bool memory = isMode(memoryArgument);
    const bool steps = historySteps || scan || photos || swipe || duplicates || memory;
    if (putBack || steps) {
        --argc;
        ++argv;
    }
    // Megabytes for a put-back, photos for a photos run.
    int files = putBack        ? 2048
                : memory       ? 74'000
                : historySteps ? 5000
                : scan         ? 71'000
                : photos       ? 100
                : swipe        ? 5000
                : duplicates   ? 5001
                               : 10'000;
    // Cycles for a memory run.
    int runs = 3;
    if (argc > 3 || (argc > 1 && !bench::parseCount(argv[1], files)) ||
        (argc > 2 && !bench::parseCount(argv[2], runs))) {
        std::fprintf(stderr,
                     "usage: commit-window-bench [files] [runs]\n"
                     "       commit-window-bench --put-back [megabytes] [runs]\n"
                     "       commit-window-bench --history [files] [runs]\n"
                     "       commit-window-bench --scan [files] [runs]\n"
                     "       commit-window-bench --photos [photos] [runs]\n"
                     "       commit-window-bench --swipe [files] [runs]\n"
                     "       commit-window-bench --duplicates [copies] [runs]\n"
                     "       commit-window-bench --memory [files] [cycles]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_QUICK_BACKEND", "software", 1);
    if (putBack || steps) {
        try {
            const std::string program = ownProgram();
            if (putBack) {
                return putBackRuns(program, files, runs);
            }
            if (scan) {
                return stepRuns(program, "scan", scanChildArgument, "files", files, runs, 1);
            }
            if (photos) {
                return stepRuns(program, "photos", photosChildArgument, "photos", files, runs, 1);
            }
            if (swipe) {
                // The home on a real disk, the sorting folder on another.
                ::setenv("TMPDIR", "/var/tmp", 1);
                return stepRuns(program, "swipe", swipeChildArgument, "files", files, runs, 1);
            }
            if (memory) {
                return memoryRun(program, files, runs);
            }
            if (duplicates) {
                return stepRuns(program, "duplicates", duplicatesChildArgument, "copies", files,
                                runs, 1);
            }
            return stepRuns(program, "history", historyChildArgument, "files", files, runs,
                            historyCycles);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "commit-window-bench: %s\n", error.what());
            return 1;
        }
    }
    const auto gio = gioProgram();
    if (!gio) {
        std::printf("gio not found (Debian package libglib2.0-bin): the peer is skipped\n");
    }
    try {
        const std::string program = ownProgram();
        std::vector<double> gaps;
        std::vector<double> commits;
        std::vector<double> stretches;
        std::vector<double> peers;
        for (int run = 1; run <= runs; ++run) {
            const WindowRun window = runInWindow(program, files);
            gaps.push_back(window.gapMilliseconds);
            commits.push_back(window.seconds);
            stretches.push_back(window.stretchMilliseconds);
            std::printf(
                "run %d: longest gap between frames %.1f ms, window thread busy %.1f ms, commit "
                "%.3f s",
                run, window.gapMilliseconds, window.stretchMilliseconds, window.seconds);
            if (gio) {
                peers.push_back(runGio(*gio, files));
                std::printf(", gio trash %.3f s", peers.back());
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        char peer[32] = "none";
        if (!peers.empty()) {
            std::snprintf(peer, sizeof peer, "%.3f", bench::percentile(peers, 0.5));
        }
        std::printf(
            "commit-window-bench: files=%d runs=%d gap_ms=%.1f commit_s=%.3f gio_s=%s "
            "stretch_ms=%.1f\n",
            files, runs, bench::percentile(gaps, 0.5), bench::percentile(commits, 0.5), peer,
            bench::percentile(stretches, 0.5));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "commit-window-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
