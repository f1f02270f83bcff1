#include "TandorAssistant/AssistantProposalStore.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/JSONStoreFile.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/StoreLock.hpp"

namespace tandor {
namespace {

std::vector<AssistantProposal> decoded(const std::optional<nlohmann::json>& contents) {
    std::vector<AssistantProposal> proposals;
    if (!contents) {
        return proposals;
    }
    if (!contents->is_array()) {
        throw DecodingError("The proposals are not a list");
    }
    for (const auto& element : *contents) {
        const auto& object = decode::requireObject(element, "proposal");
        // The reason is the assistant's own text, which may hold a NUL; the
        // path may not.
        proposals.push_back({decode::requireString(object, "path"),
                             decode::requireInt64(object, "bytes"),
                             textFromJSON(decode::requireKey(object, "reason")),
                             decode::requireDate(object, "proposedAt")});
    }
    return proposals;
}

// Thrown by the parser's callback once the elements kept are read: the
// parser has no other way to stop before the end of its input.
struct EnoughRead {};

// The first limit elements of the list in the file at path, decoded as the
// file streams in; reading stops after the last of them, so what follows is
// never parsed or checked. Nothing when there is no file. Throws FileError,
// and DecodingError when the file holds no list or the list does not decode
// up to its last kept element.
std::optional<nlohmann::json> firstElements(const std::string& path, std::size_t limit) {
    FileDescriptor fd = openRegularFile(path);
    if (fd.get() < 0) {
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd.get(), "r"),
                                                               &std::fclose);
    if (!file) {
        throw FileError("Cannot read", path, errno);
    }
    // The stream closes the descriptor from now on.
    static_cast<void>(fd.release());
    nlohmann::json kept = nlohmann::json::array();
    const auto keepFirst = [&](int depth, nlohmann::json::parse_event_t event,
                               nlohmann::json& parsed) {
        using enum nlohmann::json::parse_event_t;
        if (depth == 0 && event != array_start && event != array_end) {
            throw DecodingError("The proposals are not a list");
        }
        const bool endsElement =
            depth == 1 && (event == object_end || event == array_end || event == value);
        if (!endsElement) {
            return true;
        }
        kept.push_back(std::move(parsed));
        if (kept.size() == limit) {
            throw EnoughRead();
        }
        // Taken out of the parser's list, which so stays empty.
        return false;
    };
    try {
        // Returns at the end of a list shorter than limit, emptied of what
        // keepFirst took.
        [[maybe_unused]] const auto emptied = nlohmann::json::parse(file.get(), keepFirst);
    } catch (const EnoughRead&) {
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError("Cannot decode " + path + ": " + error.what());
    }
    return kept;
}

nlohmann::json encoded(const std::vector<AssistantProposal>& proposals) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& proposal : proposals) {
        array.push_back({{"bytes", proposal.bytes},
                         {"path", pathToJSON(proposal.path)},
                         {"proposedAt", iso8601String(proposal.proposedAt)},
                         {"reason", pathToJSON(proposal.reason)}});
    }
    return array;
}

}  // namespace

AssistantProposalStore::AssistantProposalStore(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
}

std::vector<AssistantProposal> AssistantProposalStore::load() const {
    try {
        return decoded(firstElements(path_, maximumLoaded));
    } catch (const std::exception&) {
        return {};
    }
}

int AssistantProposalStore::add(const std::vector<AssistantProposal>& proposals) const {
    int appended = 0;
    update([&](std::vector<AssistantProposal> stored) {
        for (const auto& proposal : proposals) {
            const auto same = std::find_if(stored.begin(), stored.end(), [&](const auto& existing) {
                return existing.path == proposal.path;
            });
            if (same != stored.end()) {
                *same = proposal;
            } else {
                stored.push_back(proposal);
                ++appended;
            }
        }
        return stored;
    });
    return appended;
}

void AssistantProposalStore::dismiss(const std::set<std::string>& paths) const {
    update([&](std::vector<AssistantProposal> stored) {
        std::erase_if(stored, [&](const auto& proposal) { return paths.contains(proposal.path); });
        return stored;
    });
}

void AssistantProposalStore::update(const Change& change) const {
    const StoreLock lock(path_);
    std::vector<AssistantProposal> stored;
    try {
        stored = decoded(JSONStoreFile(path_).read());
    } catch (const DecodingError&) {
        moveAside();
    }
    writeFileAtomically(path_, JSONStoreFile::serialize(encoded(change(std::move(stored)))));
}

void AssistantProposalStore::moveAside() const {
    moveCorruptFileAside(path_, clock_());
}

}  // namespace tandor
