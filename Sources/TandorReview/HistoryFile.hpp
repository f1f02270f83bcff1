#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TandorCore/JSONStoreFile.hpp"
#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TandorReview/TextDigest.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// The history's records on disk: "history.json", one JSON array, and beside it
// "history.restored", the records put back since the array was last written,
// one line per save:
//
//   {"restored": ["<id>", ...]}
//
// A put-back appends a short line, synced, instead of rewriting the whole
// array, so that what it writes does not grow with the history. The records
// are the array's with the lines applied; a line only ever marks a record put
// back, so applying it twice changes nothing. The next rewrite (a commit, a
// recovery, or a line that would make the journal too long) folds the lines
// into the array and then removes the journal: a crash between the two leaves
// lines the array holds already. A history without the journal is read as
// before it existed.
//
// Every read, append and rewrite happens under the store's file lock. Before
// writing, both files are compared with what this object last read or wrote:
// when another object wrote them meanwhile, they are decoded again and merged
// by record id with the records given (the files' order first, then records
// they lack; put back on either side stays put back), so that two objects on
// one file never erase each other's records. A file that cannot be read or
// decoded is never written over.
class HistoryFile {
  public:
    explicit HistoryFile(std::string path);

    const std::string& path() const { return file_.path(); }
    // The journal of records put back beside the history file at
    // historyPath; computed only.
    static std::string restoredPathFor(const std::string& historyPath);

    // The records the files hold; empty when there is no file. Throws
    // FileError when a file cannot be read and DecodingError when the array
    // is not an array of records. A journal line that does not decode is
    // skipped, and the next rewrite moves the journal aside for a person.
    std::vector<HistoryRecord> load();

    // Writes records merged with what the files hold now as the whole array,
    // folding the journal into it, and returns what the array now holds.
    // Throws what reading, decoding and writing throw; the next save then
    // rewrites.
    std::vector<HistoryRecord> rewrite(const std::vector<HistoryRecord>& records);

    // Saves records, in which the records with ids were just put back and
    // nothing else changed since the last save: as one journal line when the
    // files are as this object last saw them, else as rewrite does. Returns
    // what the array holds when it rewrote, and nothing when records stand as
    // they are. Throws as rewrite does.
    std::optional<std::vector<HistoryRecord>> saveRestored(
        const std::vector<HistoryRecord>& records, std::span<const UUID> ids);

  private:
    // A record of the array as the files hold it.
    struct Listed {
        UUID id;
        bool restored = false;
    };
    // The files as this object last read or wrote them, kept small: the
    // array by its digest and its records by id, which the records a save is
    // given hold in the same order as their start (see there). A save that
    // finds the files so merges with these instead of decoding them again.
    struct OnFile {
        std::optional<TextDigest> text;
        std::optional<std::string> journal;
        std::vector<Listed> records;
    };

    static std::vector<Listed> listed(const std::vector<HistoryRecord>& records);
    // The records of the array's text with the journal's lines applied.
    std::vector<HistoryRecord> decoded(const std::optional<std::string>& text,
                                       const std::optional<std::string>& journal);
    // The records the files hold, which are onFile_'s: taken from records
    // when they start with onFile_'s, else decoded from text and journal.
    std::vector<HistoryRecord> there(const std::vector<HistoryRecord>& records,
                                     const std::optional<std::string>& text,
                                     const std::optional<std::string>& journal);
    // rewrite, with the store's lock held by the caller.
    std::vector<HistoryRecord> rewriteLocked(const std::vector<HistoryRecord>& records);

    JSONStoreFile file_;
    StoreJournal restored_;
    std::optional<OnFile> onFile_;
    // A journal line was skipped when it was last read.
    bool isJournalDamaged_ = false;
    // The last save failed: what records hold beyond the files may be more
    // than one line says.
    bool isRewriteOwed_ = false;
};

}  // namespace tandor
