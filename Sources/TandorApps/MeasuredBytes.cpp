/*
 * Gives the allocated size on disk of the tree at path as one scan measures it, or 0 when that
 * scan throws ScanError.
 */
#include "TandorApps/MeasuredBytes.hpp"

#include "TandorScanner/DirectoryScanner.hpp"
#include "TandorScanner/ScanError.hpp"

namespace tandor {

std::int64_t measuredBytes(const std::string& path) {
    const ScanOptions options{.maxKeptDepth = 0, .alwaysKeptNames = ScanOptions::projectMarkers()};
    try {
        return DirectoryScanner(options).scan(path).root->allocatedSize();
    } catch (const ScanError&) {
        return 0;
    }
}

}  // namespace tandor
