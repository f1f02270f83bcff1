#include "CommitWindow/WindowSteps.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <fstream>
#include <limits>

namespace tandor::bench {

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

// The scan of the window's home, started by its Scan button's call, ending
// when the scan does.
HistoryStep scanStep(DrawingWindow& window) {
    return {"scan", [&] { window.model().scanHome(); },
            [&] { return !window.model().isScanning(); }, std::chrono::seconds(1)};
}

HistoryStep duplicatesSearchStep(DrawingWindow& window) {
    return {"duplicates-search",
            [&] {
                window.showTab(QStringLiteral("Duplicates"));
                window.duplicates().run();
            },
            [&] { return window.duplicates().phaseName() == QLatin1String("ready"); },
            std::chrono::seconds(1)};
}

bool stepsRanToTheEnd(DrawingWindow& window, std::vector<HistoryStep> steps) {
    HistorySteps run(window, std::move(steps));
    run.run();
    QTimer::singleShot(std::chrono::minutes(20), [] { QCoreApplication::quit(); });
    QGuiApplication::exec();
    return run.isComplete();
}

// Runs the steps in the window and ends the child when they have.
int runStepsInWindow(DrawingWindow& window, std::vector<HistoryStep> steps) {
    if (!stepsRanToTheEnd(window, std::move(steps))) {
        std::fprintf(stderr, "commit-window-bench: the run stopped before its end\n");
        return 1;
    }
    std::_Exit(0);
}

}  // namespace tandor::bench
