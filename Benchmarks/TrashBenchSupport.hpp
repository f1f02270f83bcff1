#pragma once

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What the benchmarks that send files to the real Trash share: a fresh home
// for each run, its small files, and the loop over runs with its last line.
namespace tandor::bench {

// A fresh folder in $TMPDIR (default /tmp) with HOME and XDG_DATA_HOME
// pointing into it, so that the Trash and the history of a run are its own.
// It should lie on a real disk, not on tmpfs, or the syncs cost nothing.
inline std::string makeTrashHome(const std::string& benchName) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/" +
                          benchName + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
    return pattern;
}

struct SmallFile {
    std::string path;
    std::int64_t size = 0;
};

// Where the index-th of a run's files lies and its size: a few hundred bytes,
// in folders of 100.
inline SmallFile smallFileAt(const std::string& home, int index) {
    return {
        home + "/pile/" + std::to_string(index / 100) + "/file " + std::to_string(index) + ".txt",
        200 + index % 300};
}

// Writes the index-th of a run's files.
inline SmallFile writeSmallFile(const std::string& home, int index) {
    SmallFile file = smallFileAt(home, index);
    std::filesystem::create_directories(std::filesystem::path(file.path).parent_path());
    std::ofstream(file.path, std::ios::binary)
        << std::string(static_cast<std::size_t>(file.size), 'x');
    return file;
}

inline bool parseCount(const char* text, int& value) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc{} && end == view.data() + view.size() && value > 0;
}

// Reads "[files] [runs]", calls timedRun(files) runs times (seconds each) and
// prints "<name>: files=<n> runs=<n> median=<s> per_item_ms=<ms>" last.
template <typename TimedRun>
int runFileCountBench(const char* name, int argc, char** argv, int files, int runs,
                      TimedRun&& timedRun) {
    if (argc > 3 || (argc > 1 && !parseCount(argv[1], files)) ||
        (argc > 2 && !parseCount(argv[2], runs))) {
        std::fprintf(stderr, "usage: %s [files] [runs]\n", name);
        return 2;
    }
    try {
        std::vector<double> seconds;
        for (int run = 0; run < runs; ++run) {
            seconds.push_back(timedRun(files));
            std::printf("run %d: %.3f s\n", run + 1, seconds.back());
        }
        std::sort(seconds.begin(), seconds.end());
        const double median = seconds[seconds.size() / 2];
        std::printf("%s: files=%d runs=%d median=%.3f per_item_ms=%.3f\n", name, files, runs,
                    median, median * 1000 / files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
    return 0;
}

}  // namespace tandor::bench
