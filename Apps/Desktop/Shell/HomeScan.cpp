/*
 * Runs a full home-folder scan on the calling thread and turns it into what the shell shows. A
 * directory scan reports progress as it goes. Rule analysis then runs against a context built from
 * the user's places, the installed packages and the installed applications. The suggestions get
 * last-used dates from a reader that the caller's factory makes for the scanned tree, and a
 * storage breakdown follows. The stop token goes to the scanner and is checked again between
 * stages, so a stop request ends the run with a cancelled ScanError at the next check.
 */
#include "Shell/HomeScan.hpp"

#include <chrono>
#include <limits>

#include "TandorAnalyzers/AnalysisContext.hpp"
#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorAnalyzers/FileClassifier.hpp"
#include "TandorAnalyzers/RuleAnalyzer.hpp"
#include "TandorApps/InstalledApps.hpp"
#include "TandorDuplicates/PhotoFiles.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TandorScanner/RecentListOrAccessTimeReader.hpp"
#include "TandorScanner/ScanError.hpp"
#include "TandorSmart/LastUsedEnricher.hpp"
#include "TandorSystem/InstalledPackageQuery.hpp"
#include "TandorSystem/LiveSystemProbe.hpp"

namespace tandor::HomeScan {
namespace {

// The options of a home-folder scan. Files under 1 MB are folded into their
// folders, and the folders that fold a photo say so: the similar-photo search
// compares photos from 100 kB and lists those folders itself.
ScanOptions homeScanOptions() {
    return {.minimumKeptFileSize = 1'000'000,
            .alwaysKeptNames = ScanOptions::projectMarkers(),
            .notedExtensions = PhotoFiles::extensions()};
}

// Throws the cancelled kind of ScanError with the normalized home path, which callers tell apart
// from real failures by its kind.
void stopIfAsked(const std::stop_token& stop, const std::string& home) {
    if (stop.stop_requested()) {
        throw ScanError::cancelled(FileNode::normalize(home));
    }
}

// Hands the installer rule the applications installed for the user, as the
// Apps pane lists them.
void addInstalledApps(AnalysisContext& context, const FileNodePtr& tree) {
    // Every application's name goes to the context; AppImages are also recorded with their path
    // and whether they have a desktop entry.
    for (const auto& app :
         InstalledApps::list(InstalledApps::defaultPlaces(context.places, tree))) {
        context.installedApps.push_back(app.name);
        if (app.kind == AppBundle::Kind::appImage) {
            context.installedAppImages.push_back(
                {app.path, app.name, app.desktopEntry.has_value()});
        }
    }
}

}  // namespace

std::shared_ptr<const LastUsedReader> lastUsedReader(const FileNodePtr& tree) {
    return RecentListOrAccessTimeReader::standard(tree);
}

Outcome run(const std::string& home, const std::function<void(const ScanProgress&)>& onProgress,
            std::stop_token stop, const ReaderFactory& makeReader) {
    const DirectoryScanner scanner(homeScanOptions());
    const ScanResult scanned =
        scanner.scan(home, DirectoryScanner::ProgressFunction(onProgress), stop);
    // Checked once the scanner returns, so no analysis starts after a stop was asked.
    stopIfAsked(stop, home);

    const std::string normalizedHome = FileNode::normalize(home);
    HomePlaces places = HomePlaces::read(normalizedHome);
    AnalysisContext context(places, std::chrono::system_clock::now(), {},
                            InstalledPackageQuery().run());
    addInstalledApps(context, scanned.root);
    std::vector<Suggestion> suggestions =
        RuleAnalyzer(BuiltInRules::all()).analyze(scanned.root, context);
    stopIfAsked(stop, home);

    const LastUsedEnricher enricher(makeReader(scanned.root), 200, {});
    suggestions = enricher.enrich(suggestions, std::chrono::system_clock::now());
    stopIfAsked(stop, home);

    Outcome outcome;
    outcome.breakdown = breakdown(scanned.root, places);
    stopIfAsked(stop, home);
    outcome.root = scanned.root;
    outcome.places = std::move(places);
    outcome.suggestions = std::move(suggestions);
    // Clamped so the conversion to int cannot wrap: a size above the int maximum becomes that
    // maximum.
    outcome.inaccessibleCount =
        scanned.inaccessiblePaths.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
            ? std::numeric_limits<int>::max()
            : static_cast<int>(scanned.inaccessiblePaths.size());
    return outcome;
}

// The classifier sorts files by the user's places from the same scan.
StorageBreakdown breakdown(const FileNodePtr& root, const HomePlaces& places) {
    return StorageBreakdown::compute(root, FileClassifier(places), 12, 20);
}

// Returns nullopt when the volume's usage cannot be read.
std::optional<std::int64_t> diskUsedBytes(const std::string& path) {
    const auto usage = LiveSystemProbe().volumeUsage(path);
    if (!usage) {
        return std::nullopt;
    }
    return usage->used();
}

}  // namespace tandor::HomeScan
