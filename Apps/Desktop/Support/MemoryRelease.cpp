#include "Support/MemoryRelease.hpp"

// Any header of the C library says whether it is glibc's.
#include <chrono>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Shell/ScanModel.hpp"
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

MemoryRelease::MemoryRelease(ScanModel& model, QObject* parent)
    : QObject(parent), model_(model), wasScanning_(model.isScanning()) {
    delay_.setSingleShot(true);
    delay_.setInterval(settling);
    connect(&delay_, &QTimer::timeout, this, &MemoryRelease::releaseFreeMemory);
    connect(&model_, &ScanModel::phaseChanged, this, &MemoryRelease::followScan);
    DiskChanges* changes = model_.changes();
    connect(changes, &DiskChanges::committingChanged, this, [this, changes] {
        if (!changes->isCommitting()) {
            jobEnded();
        }
    });
    connect(changes, &DiskChanges::puttingBackChanged, this, [this, changes] {
        if (!changes->isPuttingBack()) {
            jobEnded();
        }
    });
}

void MemoryRelease::releaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void MemoryRelease::returnLargeBlocks() {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    ::mallopt(M_TRIM_THRESHOLD, largeBlockBytes);
#endif
}

void MemoryRelease::jobEnded() {
    delay_.start();
}

void MemoryRelease::followScan() {
    const bool scanning = model_.isScanning();
    if (wasScanning_ && !scanning) {
        jobEnded();
    }
    wasScanning_ = scanning;
}

}  // namespace tandor
