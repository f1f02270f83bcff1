/*
 * Converts a FileIdentity to and from a two-key JSON object, reading both keys back as unsigned
 * 64-bit integers.
 */
#include "TandorDuplicates/FileIdentityJSON.hpp"

#include "TandorDuplicates/UnsignedJSON.hpp"

namespace tandor {

void to_json(nlohmann::json& value, const FileIdentity& identity) {
    value = nlohmann::json::object();
    value["device"] = identity.device;
    value["inode"] = identity.inode;
}

void from_json(const nlohmann::json& value, FileIdentity& identity) {
    // A non-object value is rejected before any key is read.
    decode::requireObject(value, "file identity");
    identity =
        FileIdentity{decode::requireUInt64(value, "device"), decode::requireUInt64(value, "inode")};
}

}  // namespace tandor
