#pragma once

#include <QObject>
#include <QTimer>

namespace tandor {

class DiskChanges;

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
    // Follows the record's commits and put-backs: a moment after one ends,
    // once the screens have taken its results and let the old ones go, the
    // free memory goes back.
    explicit MemoryRelease(DiskChanges& changes, QObject* parent = nullptr);

    // A job the record does not see, as a scan, ended: the release waits for
    // the screens, and for a job that ends right after.
    void jobEnded();

    // Returns the allocator's free pages to the system now; nothing where
    // the C library cannot.
    static void releaseFreeMemory();

    // Before any other thread: has the C library give a large block back to
    // the system as soon as it is freed, and trim every arena's free top as
    // it grows. By default freeing a large block raises both limits to its
    // size, and from then on blocks as large come from the arenas, each of
    // which keeps up to twice that at its top; releaseFreeMemory gives that
    // back for the main thread's arena only. The pool's threads read and
    // write the whole history at each commit and put-back, and so kept more
    // of it with every cycle. Nothing where the C library has no such limits.
    static void returnLargeBlocks();

  private:
    QTimer delay_;
};

}  // namespace tandor
