#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "TandorCore/FileIdentity.hpp"

namespace tandor {

// An identity in a journal line: {"device": 2049, "inode": 131}.
nlohmann::json encodeIdentity(const FileIdentity& identity);

// The identity at key of object. Throws DecodingError.
FileIdentity decodeIdentity(const nlohmann::json& object, std::string_view key);

}  // namespace tandor
