/*
 * Decides whether the process may read folders that the platform guards with full disk access, and
 * maps Status to and from its stored text. It does so by trying to read a fixed list of probe
 * paths under the home folder plus one system file. currentStatus feeds probePaths into status
 * with canRead as the test; status takes that test as a parameter so other code can pass its own.
 */
#include "TandorSystem/FullDiskAccess.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "TandorCore/FolderListing.hpp"
#include "TandorCore/RawValueTable.hpp"

namespace tandor::FullDiskAccess {
namespace {

struct StatusRow {
    Status value;
    std::string_view raw;
};

// rawValue indexes this table by the numeric value of a Status, so the row at position i must hold
// the Status whose value is i.
constexpr std::array<StatusRow, 3> rows{{
    {Status::granted, "granted"},
    {Status::denied, "denied"},
    {Status::unknown, "unknown"},
}};

bool canList(const std::string& folder) {
    return folderNames(folder).has_value();
}

// Non-blocking, so that a named pipe at the path cannot stall the probe.
bool canOpen(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

}  // namespace

std::string_view rawValue(Status status) {
    return rows[static_cast<std::size_t>(status)].raw;
}

std::optional<Status> statusFromRawValue(std::string_view raw) {
    return caseFromRawValue(rows, raw);
}

std::optional<std::string> settingsURL() {
    return std::nullopt;
}

std::vector<std::string> probePaths(const std::string& home) {
    return {
        home + "/Library/Safari",
        home + "/Library/Mail",
        home + "/Library/Messages",
        home + "/Library/Containers/com.apple.stocks",
        "/Library/Application Support/com.apple.TCC/TCC.db",
    };
}

Status currentStatus(const std::string& home) {
    return status(probePaths(home), canRead);
}

// The first readable probe settles it as granted. Otherwise any refusal gives denied, while probes
// that are all absent, or no probes at all, give unknown. For example, absent, refused, absent
// gives denied.
Status status(const std::vector<std::string>& probes,
              const std::function<std::optional<bool>(const std::string&)>& canRead) {
    bool refused = false;
    for (const auto& path : probes) {
        const auto readable = canRead(path);
        if (readable == true) {
            return Status::granted;
        }
        refused = refused || readable == false;
    }
    return refused ? Status::denied : Status::unknown;
}

// A missing path is absent rather than false, so it never counts as a refusal. Folders are tested
// by listing them, other files by opening them.
std::optional<bool> canRead(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return S_ISDIR(info.st_mode) ? canList(path) : canOpen(path);
}

}  // namespace tandor::FullDiskAccess
