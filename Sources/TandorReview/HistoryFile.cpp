/*
 * Loads and saves the history array together with its journal of put-back ids. Every save runs
 * under the store lock. load decodes both files and stores a small snapshot of them in onFile_.
 * saveRestored compares the files on disk with that snapshot: when they match, it appends one
 * journal line and updates the snapshot; otherwise it falls back to rewriteLocked. rewriteLocked
 * merges the records with what the files hold, writes the array atomically, removes or moves aside
 * the journal, and stores a fresh snapshot. isRewriteOwed_ is set before each save and cleared
 * only when the save succeeds, so a failed save makes the next one rewrite.
 */
#include "TandorReview/HistoryFile.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/StoreLock.hpp"
#include "TandorReview/HistoryArrayReader.hpp"

namespace tandor {
namespace {

// The size of the file at path; 0 when it cannot be told.
std::size_t fileBytes(const std::string& path) {
    struct stat info {};
    // stat follows links. A size that cannot be read counts as 0.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

constexpr auto restoredKey = "restored";

// The ids one journal line says were put back. Throws DecodingError.
std::vector<UUID> restoredIDs(const nlohmann::json& line) {
    std::vector<UUID> ids;
    // Every element must be a string that parses as a UUID; any other element fails the whole
    // line.
    for (const auto& element : decode::requireArray(line, restoredKey)) {
        const auto id =
            element.is_string() ? UUID::fromString(element.get<std::string>()) : std::nullopt;
        if (!id) {
            throw DecodingError("Expected the id of a history record");
        }
        ids.push_back(*id);
    }
    return ids;
}

void markRestored(std::vector<HistoryRecord>& records, const std::unordered_set<UUID>& ids) {
    if (ids.empty()) {
        return;
    }
    for (auto& record : records) {
        if (ids.contains(record.id)) {
            record.restored = true;
        }
    }
}

// The file's records in their order, then ours that it lacks; a record put back
// on either side counts as put back.
std::vector<HistoryRecord> merged(std::vector<HistoryRecord> onFile,
                                  const std::vector<HistoryRecord>& ours) {
    std::unordered_map<UUID, std::size_t> positions;
    for (std::size_t i = 0; i < onFile.size(); ++i) {
        // If the file lists an id twice, emplace keeps the position of its first record.
        positions.emplace(onFile[i].id, i);
    }
    for (const auto& record : ours) {
        const auto found = positions.find(record.id);
        if (found == positions.end()) {
            // New records also get a position, so a second record with the same id in ours only
            // merges its put-back flag into the first and is not appended again.
            positions.emplace(record.id, onFile.size());
            onFile.push_back(record);
        } else if (record.restored) {
            // The flag is only ever set here, never cleared, so a put-back on either side survives
            // the merge.
            onFile[found->second].restored = true;
        }
    }
    return onFile;
}

}  // namespace

HistoryFile::HistoryFile(std::string path)
    : file_(std::move(path)), restored_(restoredPathFor(file_.path())) {
}

std::string HistoryFile::restoredPathFor(const std::string& historyPath) {
    return paths::join(paths::deletingLastComponent(historyPath),
                       paths::nameWithoutExtension(historyPath) + ".restored");
}

std::vector<HistoryFile::Listed> HistoryFile::listed(const std::vector<HistoryRecord>& records) {
    std::vector<HistoryFile::Listed> list;
    list.reserve(records.size());
    for (const auto& record : records) {
        list.push_back({record.id, record.restored});
    }
    return list;
}

std::vector<HistoryRecord> HistoryFile::load() {
    const auto text = readFileIfPresent(path());
    auto journal = restored_.read();
    std::vector<HistoryRecord> records = decoded(text, journal);
    // The snapshot is replaced only after decoding succeeded; when decoding throws, the earlier
    // snapshot stays.
    onFile_ = OnFile{digestOf(text), std::move(journal), listed(records)};
    return records;
}

std::vector<HistoryRecord> HistoryFile::rewrite(const std::vector<HistoryRecord>& records) {
    // This is set before the lock and any disk work, so a throw leaves it set for the next
    // saveRestored.
    isRewriteOwed_ = true;
    const StoreLock lock(path());
    return rewriteLocked(records);
}

std::optional<std::vector<HistoryRecord>> HistoryFile::saveRestored(
    const std::vector<HistoryRecord>& records, std::span<const UUID> ids) {
    // The flag is read before it is set again, so a failure of the previous save forces a rewrite.
    const bool mayAppend = !isRewriteOwed_;
    isRewriteOwed_ = true;
    const StoreLock lock(path());
    // Any doubt leads to a rewrite: an owed rewrite, no snapshot yet, a damaged journal, a journal
    // too long for another line, an array whose digest changed, or a journal whose content differs
    // from the snapshot's (links refused).
    if (!mayAppend || !onFile_ || isJournalDamaged_ ||
        !StoreJournal::acceptsLine(onFile_->journal, fileBytes(path())) ||
        TextDigest::ofFile(path()) != onFile_->text ||
        !fileHolds(restored_.path(), onFile_->journal, LinkAtPath::refuse)) {
        return rewriteLocked(records);
    }
    // With no ids nothing is written, but the save still counts as done.
    if (!ids.empty()) {
        nlohmann::json line = {{restoredKey, nlohmann::json::array()}};
        for (const auto& id : ids) {
            line[restoredKey].push_back(id.string());
        }
        const std::string text = StoreJournal::line(line);
        restored_.append(text);
        // The snapshot's journal grows by exactly the appended text, so the next comparison with
        // the file still matches.
        onFile_->journal = onFile_->journal.value_or("") + text;
        const std::unordered_set<UUID> back(ids.begin(), ids.end());
        // The snapshot's flags follow the line, so a later there() takes the same flags the files
        // now give.
        for (auto& record : onFile_->records) {
            record.restored = record.restored || back.contains(record.id);
        }
    }
    // This is reached only after the append succeeded.
    isRewriteOwed_ = false;
    return std::nullopt;
}

std::vector<HistoryRecord> HistoryFile::decoded(const std::optional<std::string>& text,
                                                const std::optional<std::string>& journal) {
    std::vector<HistoryRecord> records =
        text ? HistoryArrayReader::read(*text, path()) : std::vector<HistoryRecord>{};
    // The flag is reset before each journal is read, so it describes only the last journal
    // decoded.
    isJournalDamaged_ = false;
    if (!journal) {
        return records;
    }
    const StoreJournal::Lines lines = restored_.lines(*journal);
    isJournalDamaged_ = lines.damaged;
    std::unordered_set<UUID> ids;
    for (const auto& line : lines.decoded) {
        try {
            for (const auto& id : restoredIDs(line)) {
                ids.insert(id);
            }
        } catch (const DecodingError&) {
            // A bad line only marks the journal damaged; ids from the other lines are still
            // applied.
            isJournalDamaged_ = true;
        }
    }
    markRestored(records, ids);
    return records;
}

std::vector<HistoryRecord> HistoryFile::there(const std::vector<HistoryRecord>& records,
                                              const std::optional<std::string>& text,
                                              const std::optional<std::string>& journal) {
    const bool unchanged =
        onFile_ && digestOf(text) == onFile_->text && journal == onFile_->journal;
    const auto sameID = [](const Listed& listed, const HistoryRecord& record) {
        return listed.id == record.id;
    };
    // The snapshot is reused only when the files are unchanged and records start with its ids in
    // order. For example, a snapshot of [A, B] and records [A, B, C] give A and B, and merged adds
    // C afterwards.
    if (!unchanged || records.size() < onFile_->records.size() ||
        !std::equal(onFile_->records.begin(), onFile_->records.end(), records.begin(), sameID)) {
        return decoded(text, journal);
    }
    // A record only ever changes by being put back.
    std::vector<HistoryRecord> onFile(records.begin(),
                                      records.begin() + std::ptrdiff_t(onFile_->records.size()));
    for (std::size_t index = 0; index < onFile.size(); ++index) {
        // The flags come from the snapshot, because records may hold put-backs that the files do
        // not hold yet.
        onFile[index].restored = onFile_->records[index].restored;
    }
    return onFile;
}

std::vector<HistoryRecord> HistoryFile::rewriteLocked(const std::vector<HistoryRecord>& records) {
    auto current = readFileIfPresent(path());
    auto journal = restored_.read();
    // This works on the freshly read files; records only add what the files lack and the put-backs
    // they hold.
    std::vector<HistoryRecord> all = merged(there(records, current, journal), records);
    const std::string text = historyFileText(all);
    // The array is written before the journal is touched, so the journal goes only once the array
    // holds its lines.
    writeFileAtomically(path(), text);
    // The written snapshot has no journal, which holds while the journal is gone.
    OnFile written{TextDigest::of(text), std::nullopt, listed(all)};
    const bool isFolded =
        !journal || (isJournalDamaged_ ? restored_.moveAside() : restored_.remove());
    if (isFolded) {
        isJournalDamaged_ = false;
    } else {
        written.journal = std::move(journal);
    }
    onFile_ = std::move(written);
    // This is cleared only after the write and the journal step have both succeeded.
    isRewriteOwed_ = false;
    return all;
}

}  // namespace tandor
