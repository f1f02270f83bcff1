#pragma once

#include <QObject>
#include <QTimer>

namespace tandor {

class ScanModel;

// Gives back to the system the memory that the large one-off jobs freed: a
// scan, a commit of the pile, a put-back from History. The C library keeps
// what a program frees for its next allocations, in an arena of each thread
// that allocated it, and returns to the system only what lies at the top of
// the main one; without this, most of what each such job used stays with
// the process, and its size only grows through a long day.
//
// Main thread only.
class MemoryRelease : public QObject {
  public:
    // Follows the model's scans, commits and put-backs: a moment after one
    // ends, once the screens have taken its results and let the old ones go,
    // the free memory goes back.
    explicit MemoryRelease(ScanModel& model, QObject* parent = nullptr);

    // Returns the allocator's free pages to the system now; nothing where
    // the C library cannot.
    static void releaseFreeMemory();

  private:
    // A job ended: the release waits for the screens, and for a job that
    // ends right after.
    void jobEnded();
    void followScan();

    ScanModel& model_;
    bool wasScanning_ = false;
    QTimer delay_;
};

}  // namespace tandor
