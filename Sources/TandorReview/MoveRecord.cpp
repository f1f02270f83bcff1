/*
 * Builds move records and converts them to and from JSON and to a hash. from_json reads each key
 * through the decode helpers, which throw on a missing or wrongly typed key. to_json writes the
 * same keys, but leaves out folderID, an empty leftBehind and absent identities, and from_json
 * reads each of those omissions back as empty, so a record written and read back compares equal.
 * The hash takes in the same fields that operator== compares, except that identities contribute
 * only their device and inode.
 */
#include "TandorReview/MoveRecord.hpp"

#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {

// Each new record gets a random id of its own; leftBehind, identity and sourceIdentity start empty
// and undone starts false.
MoveRecord::MoveRecord(std::string originalPath, std::string movedPath, std::int64_t bytes,
                       std::optional<UUID> folderID, Date date)
    : id(UUID::random()),
      originalPath(std::move(originalPath)),
      movedPath(std::move(movedPath)),
      bytes(bytes),
      folderID(folderID),
      date(date) {
}

std::string MoveRecord::name() const {
    return paths::lastComponent(originalPath);
}

}  // namespace tandor

tandor::MoveRecord nlohmann::adl_serializer<tandor::MoveRecord>::from_json(
    const nlohmann::json& value) {
    using namespace tandor;
    decode::requireObject(value, "move record");
    // Starts from the private default record, so every field is either set below or keeps its
    // default.
    MoveRecord record;
    record.id = decode::requireUUID(value, "id");
    record.originalPath = decode::requireString(value, "originalPath");
    record.movedPath = decode::requireString(value, "movedPath");
    record.bytes = decode::requireInt64(value, "bytes");
    record.folderID = decode::optionalUUID(value, "folderID");
    record.date = decode::requireDate(value, "date");
    record.undone = decode::requireBool(value, "undone");
    // A missing key means a whole move; a present one must be an array, and each element must be a
    // string.
    if (!decode::isAbsent(value, "leftBehind")) {
        for (const auto& path : decode::requireArray(value, "leftBehind")) {
            record.leftBehind.push_back(decode::toString(path, "leftBehind"));
        }
    }
    // The moved item's identity is read from members of the record object itself, while the source
    // identity is a nested object under "source".
    record.identity = FileIdentityJSON::fromMembers(value);
    if (!decode::isAbsent(value, "source")) {
        record.sourceIdentity = value.at("source").get<FileIdentity>();
    }
    return record;
}

void nlohmann::adl_serializer<tandor::MoveRecord>::to_json(nlohmann::json& value,
                                                           const tandor::MoveRecord& record) {
    using namespace tandor;
    value = {
        {"id", record.id.string()},
        {"originalPath", pathToJSON(record.originalPath)},
        {"movedPath", pathToJSON(record.movedPath)},
        {"bytes", record.bytes},
        {"date", iso8601String(record.date)},
        {"undone", record.undone},
    };
    if (record.folderID) {
        value["folderID"] = record.folderID->string();
    }
    if (!record.leftBehind.empty()) {
        auto& leftBehind = value["leftBehind"] = nlohmann::json::array();
        for (const auto& path : record.leftBehind) {
            leftBehind.push_back(pathToJSON(path));
        }
    }
    FileIdentityJSON::addMembers(value, record.identity);
    if (record.sourceIdentity) {
        value["source"] = *record.sourceIdentity;
    }
}

std::size_t std::hash<tandor::MoveRecord>::operator()(
    const tandor::MoveRecord& record) const noexcept {
    tandor::HashCombiner combiner;
    // The count of leftBehind goes in before its paths, so the list's length is part of the hash
    // and not only its contents.
    combiner.add(record.id)
        .add(record.originalPath)
        .add(record.movedPath)
        .add(record.bytes)
        .add(record.folderID)
        .add(record.date)
        .add(record.undone)
        .add(record.leftBehind.size());
    for (const auto& path : record.leftBehind) {
        combiner.add(path);
    }
    // An absent identity adds nothing. Records that compare equal have equal device and inode, so
    // they still hash alike.
    for (const auto& identity : {record.identity, record.sourceIdentity}) {
        if (identity) {
            combiner.add(identity->device).add(identity->inode);
        }
    }
    return combiner.value();
}
