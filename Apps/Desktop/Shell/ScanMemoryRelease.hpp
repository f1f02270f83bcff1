#pragma once

#include <QObject>

#include "Support/MemoryRelease.hpp"

namespace tandor {

class ScanModel;

// The return of the memory the scan model's large jobs free: a moment after
// each of its scans, and of the commits and put-backs its change record
// tells of. Main thread only.
class ScanMemoryRelease : public QObject {
  public:
    explicit ScanMemoryRelease(ScanModel& model, QObject* parent = nullptr);

  private:
    void followScan();

    ScanModel& model_;
    bool wasScanning_ = false;
    MemoryRelease release_;
};

}  // namespace tandor
