#include "Support/MemoryRelease.hpp"

// Any header of the C library says whether it is glibc's.
#include <chrono>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Support/DiskChanges.hpp"

namespace tandor {
namespace {

// glibc's own starting limits, kept from then on: a block this large is
// mapped on its own, and an arena's free top past it is given back.
constexpr int largeBlockBytes = 128 * 1024;

// Long enough for History's reading after a commit or a put-back, which
// frees the reading it replaces, to be published.
constexpr std::chrono::seconds settling{2};

}  // namespace

MemoryRelease::MemoryRelease(DiskChanges& changes, QObject* parent) : QObject(parent) {
    delay_.setSingleShot(true);
    delay_.setInterval(settling);
    connect(&delay_, &QTimer::timeout, this, &MemoryRelease::releaseFreeMemory);
    connect(&changes, &DiskChanges::committingChanged, this, [this, &changes] {
        if (!changes.isCommitting()) {
            jobEnded();
        }
    });
    connect(&changes, &DiskChanges::puttingBackChanged, this, [this, &changes] {
        if (!changes.isPuttingBack()) {
            jobEnded();
        }
    });
}

void MemoryRelease::jobEnded() {
    delay_.start();
}

void MemoryRelease::releaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// Under AddressSanitizer the sanitizer's allocator serves every block and
// answers mallopt itself, doing nothing, and malloc_trim reaches only the C
// library's arenas, which then hold next to nothing: the sanitizer suites
// never run this tuning or the release, only the release builds do.
void MemoryRelease::returnLargeBlocks() {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    ::mallopt(M_TRIM_THRESHOLD, largeBlockBytes);
#endif
}

}  // namespace tandor
