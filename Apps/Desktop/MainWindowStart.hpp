#pragma once

#include <QQmlApplicationEngine>

#include "Duplicates/DuplicatesModel.hpp"
#include "Shell/ScanMemoryRelease.hpp"
#include "Shell/ScanModel.hpp"

class QQuickWindow;

namespace tandor {

// The main window as the application opens it, for main() and the screenshot
// driver alike, once the QGuiApplication exists: the one scan model for the
// whole run, with the recovery of a commit cut short started; the one
// duplicates model beside it; the return of the memory the scan model's large
// jobs free; and an engine prepared for both that has loaded Main.qml. The models are declared
// before the engine, so that they outlive every view; the scan model's end stops a scan still
// running (quitting never waits for one) and the duplicates model's end its search. Its end
// closes the windows and destroys them before the engine, in an order a screen reader
// following them survives.
class MainWindowStart {
  public:
    MainWindowStart();
    ~MainWindowStart();
    MainWindowStart(const MainWindowStart&) = delete;
    MainWindowStart& operator=(const MainWindowStart&) = delete;

    ScanModel& model() { return model_; }
    DuplicatesModel& duplicates() { return duplicates_; }
    // The window Main.qml made; null when it did not load.
    QQuickWindow* window() const;

  private:
    ScanModel model_;
    DuplicatesModel duplicates_;
    ScanMemoryRelease memoryRelease_;
    QQmlApplicationEngine engine_;
};

}  // namespace tandor
