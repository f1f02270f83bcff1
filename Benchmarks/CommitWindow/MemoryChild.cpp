#include <QGuiApplication>
#include <utility>
#include <vector>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/WindowSteps.hpp"
#include "Pile/PileModel.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor::bench {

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
    return runStepsInWindow(window, std::move(steps));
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
    return runStepsInWindow(window,
                            {{"idle", [] {}, [] { return true; }, memorySettling},
                             {"scan", [&] { window.model().scanHome(); },
                              [&] { return !window.model().isScanning(); }, memorySettling}});
}

}  // namespace tandor::bench
