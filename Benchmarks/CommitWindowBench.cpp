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
//
// This file is the parent, which makes the homes, starts the children and
// prints their figures; each child, this program started again with an
// argument of its own (CommitWindow/Children.hpp), is in a file of its own
// in CommitWindow/.
#include <QtQml/qqmlextensionplugin.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "RunTimings.hpp"
#include "TrashBenchSupport.hpp"

Q_IMPORT_QML_PLUGIN(TandorPlugin)
Q_IMPORT_QML_PLUGIN(Tandor_SharedPlugin)

namespace {

using namespace tandor;
using namespace tandor::bench;
using Clock = std::chrono::steady_clock;

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// The command that starts the child (argument, count), its errors left out.
std::string childCommand(const std::string& program, const char* argument, int count) {
    return quoted(program) + " " + argument + " " + std::to_string(count) + " 2>/dev/null";
}

// How a person sees why the child (argument, count) failed.
std::string toSeeWhy(const std::string& program, const char* argument, int count) {
    return "run \"" + program + " " + argument + " " + std::to_string(count) + "\" to see why";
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
    FILE* child = ::popen(childCommand(program, argument, count).c_str(), "r");
    WindowRun run;
    const bool read = child != nullptr && std::fscanf(child, "%lf %lf %lf", &run.gapMilliseconds,
                                                      &run.seconds, &run.stretchMilliseconds) == 3;
    const int status = child != nullptr ? ::pclose(child) : -1;
    std::filesystem::remove_all(home);
    if (!read || status != 0) {
        throw std::runtime_error("the run in the window failed; " +
                                 toSeeWhy(program, argument, count));
    }
    return run;
}

// One commit run in a fresh home.
WindowRun runInWindow(const std::string& program, int files) {
    return runChild(program, commitChild, files, makeHome());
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
        const WindowRun run = runChild(program, putBackChild, megabytes, home);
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
    FILE* child = ::popen(childCommand(program, argument, count).c_str(), "r");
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
        throw std::runtime_error("the run failed; " + toSeeWhy(program, argument, count));
    }
    return steps;
}

// One run of the child (argument, count) that prints steps, in a fresh home:
// its steps in order.
std::vector<StepFigures> runSteps(const std::string& program, const char* argument, int count) {
    const std::string home = makeHome();
    const std::optional<std::string> away =
        std::strcmp(argument, swipeChild) == 0 ? std::optional(makeAway()) : std::nullopt;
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
        day = childSteps(program, memoryChild, cycles);
        fresh = childSteps(program, freshChild, 1);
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

// A run of the parent by the argument that chooses it: its count when none
// is given (files, or megabytes for a put-back, photos for a photos run,
// copies for a duplicates run) and what it runs with the count and the runs
// (cycles for a memory run).
struct Mode {
    const char* argument;
    int count;
    std::function<int(const std::string& program, int count, int runs)> run;
};

// The runs of the child that prints steps, its lines under label, counting
// counted.
std::function<int(const std::string&, int, int)> stepsOf(const char* label, const char* child,
                                                         const char* counted,
                                                         std::size_t cycles = 1) {
    return [=](const std::string& program, int count, int runs) {
        return stepRuns(program, label, child, counted, count, runs, cycles);
    };
}

const std::vector<Mode>& modes() {
    static const std::vector<Mode> all{
        {"--put-back", 2048, putBackRuns},
        {"--history", 5000, stepsOf("history", historyChild, "files", historyCycles)},
        {"--scan", 71'000, stepsOf("scan", scanChild, "files")},
        {"--photos", 100, stepsOf("photos", photosChild, "photos")},
        // The home on a real disk, the sorting folder on another.
        {"--swipe", 5000,
         [](const std::string& program, int count, int runs) {
             ::setenv("TMPDIR", "/var/tmp", 1);
             return stepRuns(program, "swipe", swipeChild, "files", count, runs, 1);
         }},
        {"--duplicates", 5001, stepsOf("duplicates", duplicatesChild, "copies")},
        {"--memory", 74'000, memoryRun},
    };
    return all;
}

// The commit runs, with gio's beside them when it is there, and their last
// line.
int commitRuns(const std::string& program, int files, int runs) {
    const auto gio = gioProgram();
    if (!gio) {
        std::printf("gio not found (Debian package libglib2.0-bin): the peer is skipped\n");
    }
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
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (int count = 0; argc == 3 && bench::parseCount(argv[2], count)) {
        for (const bench::Child& child : bench::children) {
            if (std::strcmp(argv[1], child.argument) == 0) {
                return child.run(argc, argv, count);
            }
        }
    }
    const auto& all = modes();
    const auto mode = std::find_if(all.begin(), all.end(), [&](const Mode& each) {
        return argc > 1 && std::strcmp(argv[1], each.argument) == 0;
    });
    if (mode != all.end()) {
        --argc;
        ++argv;
    }
    int count = mode != all.end() ? mode->count : 10'000;
    int runs = 3;
    if (argc > 3 || (argc > 1 && !bench::parseCount(argv[1], count)) ||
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
    try {
        const std::string program = ownProgram();
        return mode != all.end() ? mode->run(program, count, runs)
                                 : commitRuns(program, count, runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "commit-window-bench: %s\n", error.what());
        return 1;
    }
}
