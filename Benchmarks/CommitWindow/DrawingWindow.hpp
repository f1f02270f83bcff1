#pragma once

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTimer>
#include <chrono>
#include <vector>

#include "ApplicationEngine.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "FindItem.hpp"
#include "History/HistoryModel.hpp"
#include "Shell/ScanMemoryRelease.hpp"
#include "Shell/ScanModel.hpp"

namespace tandor::bench {

using Clock = std::chrono::steady_clock;

// The longest time between two frames from the last frame before start to the
// first frame after end, in milliseconds.
double longestGap(const std::vector<Clock::time_point>& frames, Clock::time_point start,
                  Clock::time_point end);

void prepareApplication();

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
void printRun(const DrawingWindow& window, Clock::time_point start, Clock::time_point end);

}  // namespace tandor::bench
