// Commits a pile of small files through the application's own commit (the
// pile's commit, as the "Move to Trash" button calls it) while the main window
// keeps asking for frames, and prints the longest gap between two frames the
// window drew and the commit's time; then moves the same files with
// "gio trash" for comparison.
//
//   commit-window-bench [files, default 10000] [runs, default 3]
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
#include <QtQml/qqmlextensionplugin.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "Pile/PileModel.hpp"
#include "RunTimings.hpp"
#include "Shell/ScanModel.hpp"
#include "Shell/ShellSettings.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TrashBenchSupport.hpp"

Q_IMPORT_QML_PLUGIN(TandorPlugin)
Q_IMPORT_QML_PLUGIN(Tandor_SharedPlugin)

namespace {

using namespace tandor;
using Clock = std::chrono::steady_clock;

constexpr auto childArgument = "--commit-in-window";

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

// The child: the application's window in the home the parent made, drawing
// all the time, and one commit of the files. Prints "<gap ms> <commit s>".
int commitInWindow(int argc, char** argv, int files) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName("Tandor");
    QGuiApplication::setOrganizationName("Tandor");
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QSettings().setValue(ShellSettings::didFinishOnboardingKey, true);
    std::vector<ReviewPile::Entry> entries = writeFiles(homeFolderPath(), files);

    ScanModel model;
    QQmlApplicationEngine engine;
    ApplicationEngine::prepare(engine, model);
    engine.load(QUrl(QStringLiteral("qrc:/Tandor/Shell/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (window == nullptr) {
        return 1;
    }
    window->setProperty("showSplash", false);
    model.pile()->add(std::move(entries));

    std::vector<Clock::time_point> frames;
    frames.reserve(100'000);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            frames.push_back(Clock::now());
            window->update();
        },
        Qt::DirectConnection);
    window->update();

    Clock::time_point start;
    Clock::time_point end;
    QTimer::singleShot(1000, [&] {
        start = Clock::now();
        model.pile()->commit();
        end = Clock::now();
        // A second of frames after the commit closes its last gap.
        QTimer::singleShot(1000, [&] { application.quit(); });
    });
    QGuiApplication::exec();
    if (model.pile()->count() != 0) {
        std::fprintf(stderr, "commit-window-bench: the commit left %d of %d files on the pile\n",
                     model.pile()->count(), files);
        return 1;
    }
    std::printf("%.1f %.3f\n", longestGap(frames, start, end),
                std::chrono::duration<double>(end - start).count());
    std::fflush(stdout);
    // Tearing down is not part of the figures.
    std::_Exit(0);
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
    double commitSeconds = 0;
};

// One run of the child in a fresh home.
WindowRun runInWindow(const std::string& program, int files) {
    const std::string home = makeHome();
    const std::string command =
        quoted(program) + " " + childArgument + " " + std::to_string(files) + " 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    WindowRun run;
    const bool read = child != nullptr &&
                      std::fscanf(child, "%lf %lf", &run.gapMilliseconds, &run.commitSeconds) == 2;
    const int status = child != nullptr ? ::pclose(child) : -1;
    std::filesystem::remove_all(home);
    if (!read || status != 0) {
        throw std::runtime_error(std::string("the commit in the window failed; run \"") + program +
                                 " " + childArgument + " " + std::to_string(files) +
                                 "\" to see why");
    }
    return run;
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
    int files = 10'000;
    int runs = 3;
    if (argc == 3 && std::strcmp(argv[1], childArgument) == 0 &&
        bench::parseCount(argv[2], files)) {
        return commitInWindow(argc, argv, files);
    }
    if (argc > 3 || (argc > 1 && !bench::parseCount(argv[1], files)) ||
        (argc > 2 && !bench::parseCount(argv[2], runs))) {
        std::fprintf(stderr, "usage: commit-window-bench [files] [runs]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_QUICK_BACKEND", "software", 1);
    const auto gio = gioProgram();
    if (!gio) {
        std::printf("gio not found (Debian package libglib2.0-bin): the peer is skipped\n");
    }
    try {
        const std::string program = ownProgram();
        std::vector<double> gaps;
        std::vector<double> commits;
        std::vector<double> peers;
        for (int run = 1; run <= runs; ++run) {
            const WindowRun window = runInWindow(program, files);
            gaps.push_back(window.gapMilliseconds);
            commits.push_back(window.commitSeconds);
            std::printf("run %d: longest gap between frames %.1f ms, commit %.3f s", run,
                        window.gapMilliseconds, window.commitSeconds);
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
        std::printf("commit-window-bench: files=%d runs=%d gap_ms=%.1f commit_s=%.3f gio_s=%s\n",
                    files, runs, bench::percentile(gaps, 0.5), bench::percentile(commits, 0.5),
                    peer);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "commit-window-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
