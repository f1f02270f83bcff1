/*
 * Writes a FileIdentity as JSON members and reads it back. addMembers writes device and inode,
 * then the look and the volume only where they are known. Reading goes through requireMembers,
 * which needs both numbers and reads each optional group as a whole. fromMembers takes an object
 * with neither number as no identity, while from_json, for a value of its own, requires them.
 */
#include "TandorCore/FileIdentityJSON.hpp"

#include "TandorCore/JSONDecoding.hpp"

namespace tandor {
namespace {

std::optional<FileIdentity::Look> lookOf(const nlohmann::json& object) {
    // Absent only when both look keys are absent; with one alone, the requireInt64 of the other
    // decides.
    if (decode::isAbsent(object, FileIdentityJSON::sizeKey) &&
        decode::isAbsent(object, FileIdentityJSON::modifiedKey)) {
        return std::nullopt;
    }
    return FileIdentity::Look{decode::requireInt64(object, FileIdentityJSON::sizeKey),
                              decode::requireInt64(object, FileIdentityJSON::modifiedKey)};
}

std::optional<VolumeIdentity> volumeOf(const nlohmann::json& object) {
    if (decode::isAbsent(object, FileIdentityJSON::volumeKey)) {
        return std::nullopt;
    }
    return VolumeIdentity{decode::requireUInt64(object, FileIdentityJSON::volumeKey)};
}

FileIdentity requireMembers(const nlohmann::json& object) {
    return {decode::requireUInt64(object, FileIdentityJSON::deviceKey),
            decode::requireUInt64(object, FileIdentityJSON::inodeKey), lookOf(object),
            volumeOf(object)};
}

}  // namespace

void FileIdentityJSON::addMembers(nlohmann::json& object,
                                  const std::optional<FileIdentity>& identity) {
    // Each group checks the identity again, so an absent one adds nothing; a key already in object
    // is replaced.
    if (identity) {
        object[deviceKey] = identity->device;
        object[inodeKey] = identity->inode;
    }
    if (identity && identity->look) {
        object[sizeKey] = identity->look->size;
        object[modifiedKey] = identity->look->modified;
    }
    if (identity && identity->volume) {
        object[volumeKey] = identity->volume->value;
    }
}

std::optional<FileIdentity> FileIdentityJSON::fromMembers(const nlohmann::json& object) {
    // One number present without the other is not absent: requireMembers then fails on the missing
    // one.
    if (decode::isAbsent(object, deviceKey) && decode::isAbsent(object, inodeKey)) {
        return std::nullopt;
    }
    return requireMembers(object);
}

void to_json(nlohmann::json& value, const FileIdentity& identity) {
    value = nlohmann::json::object();
    FileIdentityJSON::addMembers(value, identity);
}

void from_json(const nlohmann::json& value, FileIdentity& identity) {
    identity = requireMembers(decode::requireObject(value, "file identity"));
}

}  // namespace tandor
