/*
 * Builds the standard pair of searches, one for exact duplicates and one for similar photos, each
 * with fixed limits and a path filter made from the user's home places. Each lambda builds its
 * finder on every call and passes the progress callback and stop token straight through to find.
 */
#include "Duplicates/DuplicateFinders.hpp"

namespace tandor {

namespace {

PathFilter applicationFilter(const HomePlaces& places) {
    // Both searches share this filter of default excluded paths, skipped folder names and package
    // extensions.
    return PathFilter(PathFilter::defaultExcludedPaths(places), true,
                      PathFilter::defaultSkippedFolderNames(),
                      PathFilter::defaultPackageExtensions());
}

}  // namespace

DuplicateFinders DuplicateFinders::standard() {
    return {
        [](FileNode& root, const HomePlaces& places, const DuplicateFinder::Progress& progress,
           std::stop_token stop) {
            // Only files of at least 1,000,000 bytes are considered, with a sample size of 65,536
            // and the download folders of the home places.
            const DuplicateFinder finder(DuplicateOptions{
                .minimumSize = 1'000'000,
                .filter = applicationFilter(places),
                .sampleSize = 65'536,
                .downloadsFolders = places.foldersOf(HomePlaces::UserFolder::download)});
            return finder.find(root, progress, std::move(stop));
        },
        [](FileNode& root, const HomePlaces& places, const std::set<std::string>& excluding,
           const SimilarPhotoFinder::Progress& progress, std::stop_token stop) {
            // Photos under 100,000 bytes are skipped, and each photo is compared at most 200
            // times, with a threshold of 0.35 and a time window of 1,800.
            const SimilarPhotoFinder finder(
                SimilarPhotoFinder::Options{.threshold = 0.35F,
                                            .timeWindow = 1'800.0,
                                            .maxComparisonsPerPhoto = 200,
                                            .minimumSize = 100'000,
                                            .filter = applicationFilter(places)});
            return finder.find(root, excluding, progress, std::move(stop));
        },
    };
}

}  // namespace tandor
