/*
 * Watches the scan model's phase and tells the memory release that a job ended each time a running
 * scan stops.
 */
#include "Shell/ScanMemoryRelease.hpp"

#include "Shell/ScanModel.hpp"

namespace tandor {

ScanMemoryRelease::ScanMemoryRelease(ScanModel& model, QObject* parent)
    : QObject(parent), model_(model), wasScanning_(model.isScanning()), release_(*model.changes()) {
    connect(&model_, &ScanModel::phaseChanged, this, &ScanMemoryRelease::followScan);
}

void ScanMemoryRelease::followScan() {
    const bool scanning = model_.isScanning();
    if (wasScanning_ && !scanning) {
        release_.jobEnded();
    }
    wasScanning_ = scanning;
}

}  // namespace tandor
