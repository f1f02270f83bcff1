#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CommitWindow/DrawingWindow.hpp"

namespace tandor::bench {

// A counter of the process's, from /proc/self/<file>, or 0.
long long procCounter(const char* file, const std::string& name);

// The bytes the program's allocations hold now, which unlike the resident
// memory leaves out what the allocator keeps of what was freed; 0 where the
// C library cannot tell.
long long liveHeapKilobytes();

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

// The scan of the window's home, started by its Scan button's call, ending
// when the scan does.
HistoryStep scanStep(DrawingWindow& window);

// The search of the last scan on the Duplicates tab, ending when its result
// is ready.
HistoryStep duplicatesSearchStep(DrawingWindow& window);

// Runs the steps in the window, each after the one before; whether they all
// ran before the child gave up on them.
bool stepsRanToTheEnd(DrawingWindow& window, std::vector<HistoryStep> steps);

// Runs the steps in the window and ends the child when they have.
int runStepsInWindow(DrawingWindow& window, std::vector<HistoryStep> steps);

}  // namespace tandor::bench
