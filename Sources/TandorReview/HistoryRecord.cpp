/*
 * Builds history records, converts them to and from JSON, and hashes them. Two writers must agree:
 * to_json builds an nlohmann object, whose keys come out sorted when dumped, while historyFileText
 * writes the same text straight from the records, member by member, in that sorted order and in
 * dump(2)'s layout. from_json requires the core members and reads the identity and the info file's
 * stamp as optional, so older records still load. The hash takes each field, the identity only by
 * device and inode, so records equal under == hash alike.
 */
#include "TandorReview/HistoryRecord.hpp"

#include <string_view>

#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"

namespace tandor {

// Each call draws a new random id, so two records built from the same arguments are never equal
// under ==; restored starts false, and the identity and stamp start absent.
HistoryRecord::HistoryRecord(std::string originalPath, std::string trashedPath, std::int64_t bytes,
                             std::optional<std::string> ruleID, Date date)
    : id(UUID::random()),
      originalPath(std::move(originalPath)),
      trashedPath(std::move(trashedPath)),
      bytes(bytes),
      ruleID(std::move(ruleID)),
      date(date) {
}

namespace {

std::optional<TrashInfoStamp> optionalTrashInfo(const nlohmann::json& object) {
    // With both members missing there is no stamp; with one present and the other missing, the
    // require call for the missing one throws DecodingError.
    if (decode::isAbsent(object, "trashInfoDate") && decode::isAbsent(object, "trashInfoSize")) {
        return std::nullopt;
    }
    return TrashInfoStamp{decode::requireString(object, "trashInfoDate"),
                          decode::requireInt64(object, "trashInfoSize")};
}

// One member of a record's object as nlohmann's dump(2) writes it inside the
// array: on its own line, indented by four, a comma before all but the first.
void appendMember(std::string& text, std::string_view key, const std::string& value, bool& first) {
    // The first member follows the opening brace on a new line; each later one ends the line
    // before it with a comma.
    text += first ? "\n    \"" : ",\n    \"";
    text += key;
    text += "\": ";
    text += value;
    first = false;
}

std::string quoted(const std::string& value) {
    // Uses nlohmann's own dump, so quotes and control characters are escaped exactly as in the
    // array's dump.
    return nlohmann::json(value).dump();
}

// The members in the order of their keys, as a JSON object keeps them.
void appendRecord(std::string& text, const HistoryRecord& record) {
    bool first = true;
    text += "  {";
    appendMember(text, "bytes", std::to_string(record.bytes), first);
    appendMember(text, "date", quoted(iso8601String(record.date)), first);
    // Each identity member sits where its key falls among the others, which is why device and
    // inode are split around id; a renamed key would have to move here too.
    if (record.identity) {
        appendMember(text, FileIdentityJSON::deviceKey, std::to_string(record.identity->device),
                     first);
    }
    appendMember(text, "id", quoted(record.id.string()), first);
    if (record.identity) {
        appendMember(text, FileIdentityJSON::inodeKey, std::to_string(record.identity->inode),
                     first);
    }
    if (record.identity && record.identity->look) {
        appendMember(text, FileIdentityJSON::modifiedKey,
                     std::to_string(record.identity->look->modified), first);
        appendMember(text, FileIdentityJSON::sizeKey, std::to_string(record.identity->look->size),
                     first);
    }
    // Paths go through pathToJSON, as in to_json, so this text keeps the same lossless form.
    appendMember(text, "originalPath", pathToJSON(record.originalPath).dump(), first);
    appendMember(text, "restored", record.restored ? "true" : "false", first);
    if (record.ruleID) {
        appendMember(text, "ruleID", pathToJSON(*record.ruleID).dump(), first);
    }
    if (record.trashInfo) {
        appendMember(text, "trashInfoDate", quoted(record.trashInfo->deletionDate), first);
        appendMember(text, "trashInfoSize", std::to_string(record.trashInfo->size), first);
    }
    appendMember(text, "trashedPath", pathToJSON(record.trashedPath).dump(), first);
    if (record.identity && record.identity->volume) {
        appendMember(text, FileIdentityJSON::volumeKey,
                     std::to_string(record.identity->volume->value), first);
    }
    text += "\n  }";
}

}  // namespace

std::string historyFileText(const std::vector<HistoryRecord>& records) {
    // An empty array dumps as [] with no inner lines, so it is not built from the brackets below.
    if (records.empty()) {
        return "[]\n";
    }
    // Roughly what a record takes, so that the text is not copied again and
    // again as it grows.
    constexpr std::size_t bytesPerRecord = 512;
    std::string text = "[\n";
    // For 10,000 records this reserves 5,120,000 bytes up front.
    text.reserve(records.size() * bytesPerRecord);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0) {
            text += ",\n";
        }
        appendRecord(text, records[i]);
    }
    text += "\n]\n";
    return text;
}

}  // namespace tandor

tandor::HistoryRecord nlohmann::adl_serializer<tandor::HistoryRecord>::from_json(
    const nlohmann::json& value) {
    using namespace tandor;
    // Checked first, so a value that is not an object throws DecodingError naming a history record
    // before any key is read.
    decode::requireObject(value, "history record");
    HistoryRecord record;
    // The id comes from the file, not the random one the public constructor draws.
    record.id = decode::requireUUID(value, "id");
    record.originalPath = decode::requireString(value, "originalPath");
    record.trashedPath = decode::requireString(value, "trashedPath");
    record.bytes = decode::requireInt64(value, "bytes");
    record.ruleID = decode::optionalString(value, "ruleID");
    record.date = decode::requireDate(value, "date");
    record.restored = decode::requireBool(value, "restored");
    record.identity = FileIdentityJSON::fromMembers(value);
    record.trashInfo = optionalTrashInfo(value);
    return record;
}

void nlohmann::adl_serializer<tandor::HistoryRecord>::to_json(nlohmann::json& value,
                                                              const tandor::HistoryRecord& record) {
    using namespace tandor;
    // nlohmann keeps object keys sorted, so the dump lists these alphabetically whatever order
    // they are given in here.
    value = {
        {"id", record.id.string()},
        {"originalPath", pathToJSON(record.originalPath)},
        {"trashedPath", pathToJSON(record.trashedPath)},
        {"bytes", record.bytes},
        {"date", iso8601String(record.date)},
        {"restored", record.restored},
    };
    // Left out when absent, not written as null.
    if (record.ruleID) {
        value["ruleID"] = pathToJSON(*record.ruleID);
    }
    FileIdentityJSON::addMembers(value, record.identity);
    if (record.trashInfo) {
        value["trashInfoDate"] = record.trashInfo->deletionDate;
        value["trashInfoSize"] = record.trashInfo->size;
    }
}

std::size_t std::hash<tandor::HistoryRecord>::operator()(
    const tandor::HistoryRecord& record) const noexcept {
    return tandor::HashCombiner()
        .add(record.id)
        .add(record.originalPath)
        .add(record.trashedPath)
        .add(record.bytes)
        .add(record.ruleID)
        .add(record.date)
        .add(record.restored)
        .add(record.identity ? std::optional(record.identity->device) : std::nullopt)
        .add(record.identity ? std::optional(record.identity->inode) : std::nullopt)
        .add(record.trashInfo ? std::optional(record.trashInfo->deletionDate) : std::nullopt)
        .add(record.trashInfo ? std::optional(record.trashInfo->size) : std::nullopt)
        .value();
}
