/*
 * Tells which applications are running by reading a /proc-style folder in which each all-digit
 * subfolder is a process. snapshot collects program paths from each process's exe link and
 * APPIMAGE variable, plus the bundle identifiers of .app folders that enclose an executable.
 * isRunning rebuilds that snapshot under a mutex at most once per cacheLifetime. It answers
 * bundles by identifier and other applications by their path or its resolved real path.
 */
#include "Smart/RunningApps.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SmallFile.hpp"

namespace tandor {
namespace {

// For example, calls 0.4 seconds apart share one read of the process folder.
constexpr auto cacheLifetime = std::chrono::seconds(1);

// Only all-digit names such as "1234" are processes; entries such as "self" are skipped.
bool isProcessFolder(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char character) {
        return std::isdigit(static_cast<unsigned char>(character)) != 0;
    });
}

// A process's environment is at most a few hundred kilobytes.
constexpr std::size_t maximumEnvironmentSize = 4 * 1024 * 1024;

std::optional<std::string> linkTarget(const std::string& path) {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    // readlink does not add a terminating NUL; a length that fills the buffer may be truncated, so
    // it is refused, as are errors and empty targets.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The value of APPIMAGE in a /proc environ file (NUL-separated entries).
std::optional<std::string> appImageVariable(const std::string& environFile) {
    constexpr std::string_view name = "APPIMAGE=";
    // A missing or unreadable file gives an empty view, so the loop does not run.
    const auto environment = smallFile(environFile, maximumEnvironmentSize);
    std::string_view rest = environment ? std::string_view(*environment) : std::string_view();
    while (!rest.empty()) {
        // The last entry may lack a trailing NUL; find then returns npos and substr takes the
        // rest.
        const auto end = rest.find('\0');
        const auto entry = rest.substr(0, end);
        if (entry.starts_with(name)) {
            return std::string(entry.substr(name.size()));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return std::nullopt;
}

}  // namespace

ProcRunningApps::ProcRunningApps(std::string procFolder) : procFolder_(std::move(procFolder)) {
}

std::optional<std::string> ProcRunningApps::enclosingBundle(const std::string& executable) {
    // Walks the enclosing folders from the innermost outwards and returns the nearest one ending
    // in ".app"; the walk stops once the folder is one character or shorter.
    for (std::string folder = paths::deletingLastComponent(executable); folder.size() > 1;
         folder = paths::deletingLastComponent(folder)) {
        if (folder.ends_with(".app")) {
            return folder;
        }
    }
    return std::nullopt;
}

ProcRunningApps::Snapshot ProcRunningApps::snapshot() const {
    Snapshot running;
    std::set<std::string> bundlesSeen;
    // An unreadable process folder is treated as having no processes.
    for (const auto& name : folderNames(procFolder_).value_or(std::vector<std::string>{})) {
        if (!isProcessFolder(name)) {
            continue;
        }
        const auto process = paths::join(procFolder_, name);
        // The APPIMAGE value is recorded even when the process's exe link cannot be read.
        if (auto appImage = appImageVariable(paths::join(process, "environ"))) {
            running.programs.insert(std::move(*appImage));
        }
        const auto executable = linkTarget(paths::join(process, "exe"));
        if (!executable) {
            continue;
        }
        running.programs.insert(*executable);
        const auto bundle = enclosingBundle(*executable);
        // bundlesSeen makes each bundle be read once per snapshot, however many of its processes
        // run.
        if (!bundle || !bundlesSeen.insert(*bundle).second) {
            continue;
        }
        if (const auto app = AppBundle::read(*bundle)) {
            running.bundleIDs.insert(app->bundleID);
        }
    }
    return running;
}

bool ProcRunningApps::isRunning(const AppBundle& app) const {
    // The lock guards the cached snapshot and its time, which this const method refreshes.
    const std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (!readAt_ || now - *readAt_ >= cacheLifetime) {
        cached_ = snapshot();
        readAt_ = now;
    }
    if (app.kind == AppBundle::Kind::bundle) {
        return cached_.bundleIDs.contains(app.bundleID);
    }
    const auto real = paths::realPath(app.path);
    // Both the given path and its real path are tried, so an application reached through a
    // symbolic link still matches.
    return cached_.programs.contains(app.path) || (real && cached_.programs.contains(*real));
}

}  // namespace tandor
