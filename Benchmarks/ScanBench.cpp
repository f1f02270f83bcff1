// Runs one DirectoryScanner scan of a folder with the home scan's options
// (the minimum and parallel depth aside) and reports its time, its peak
// resident memory, the memory per node of the tree it returns and how many
// folders say they fold a photo.
//
//   scan-bench <folder> [--minimum <bytes>] [--parallel-depth <n>] [--lstat]
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "TandorDuplicates/PhotoFiles.hpp"
#include "TandorScanner/DirectoryScanner.hpp"

namespace {

// Reads the process's peak resident set so far through getrusage; on Linux ru_maxrss is in
// kilobytes, and the value only ever grows during a run.
long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Accepts a number only if std::from_chars consumes the whole argument, so "12x", an empty string
// and values past the range of long long are all rejected, while a leading minus sign is accepted.
bool parseNumber(const char* text, long long& value) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc{} && end == view.data() + view.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: scan-bench <folder> [--minimum <bytes>] [--parallel-depth <n>] "
                     "[--lstat]\n");
        return 2;
    }
    // The defaults hold when no option overrides them; a later repeat of the same option replaces
    // an earlier one.
    long long minimum = 1'000'000;
    long long parallelDepth = 3;
    bool bulk = true;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option(argv[i]);
        // Checks for the value before branching, so "--minimum" as the last argument, or followed
        // by a non-number, stops with exit code 2 rather than reading past argv.
        const bool valued = option == "--minimum" || option == "--parallel-depth";
        long long value = 0;
        if (valued && (i + 1 >= argc || !parseNumber(argv[i + 1], value))) {
            std::fprintf(stderr, "scan-bench: %s needs a number\n", argv[i]);
            return 2;
        }
        if (option == "--minimum") {
            minimum = value;
        } else if (option == "--parallel-depth") {
            parallelDepth = value;
        } else if (option == "--lstat") {
            bulk = false;
        } else {
            std::fprintf(stderr, "scan-bench: unknown option %s\n", argv[i]);
            return 2;
        }
        // Valued options skip their argument, so "--minimum 0 --lstat" is read as two options and
        // not three.
        i += valued ? 1 : 0;
    }

    tandor::ScanOptions options(true, std::nullopt, minimum, {}, static_cast<int>(parallelDepth),
                                bulk, tandor::ScanOptions::projectMarkers());
    // As the home scan does, for the similar-photo search.
    options.notedExtensions = tandor::PhotoFiles::extensions();
    // Sampled before the scan, so the difference from the peak afterwards is the growth the scan
    // itself adds on top of start-up memory.
    const long before = peakResidentKilobytes();
    try {
        const auto result = tandor::DirectoryScanner(options).scan(argv[1]);
        // Read while the result is still alive, so the returned tree counts toward the peak.
        const long peak = peakResidentKilobytes();
        long long nodes = 0;
        long long noted = 0;
        result.root->forEach([&](const tandor::FileNodePtr& node) {
            ++nodes;
            noted += node->foldsNotedFiles() ? 1 : 0;
        });
        std::printf(
            "scan-bench: files=%lld nodes=%lld photo_folders=%lld bytes=%lld seconds=%.3f "
            "method=%s threads=%d-%d peak_rss_kb=%ld rss_per_node=%.0f\n",
            static_cast<long long>(result.root->fileCount()), nodes, noted,
            static_cast<long long>(result.root->allocatedSize()), result.duration,
            result.method.c_str(), tandor::DirectoryScanner::cachedWalkingThreads(),
            tandor::DirectoryScanner::walkingThreads(), peak,
            static_cast<double>(peak - before) * 1024.0 / static_cast<double>(nodes));
    } catch (const std::exception& error) {
        // Any exception from the scan ends the run with exit code 1, as opposed to 2 for a usage
        // error.
        std::fprintf(stderr, "scan-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
