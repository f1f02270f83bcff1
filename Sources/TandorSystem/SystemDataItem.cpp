/*
 * Converts SystemDataItem kinds and measurements between enum values, raw strings and JSON. One
 * table maps each kind to its raw text and serves rawValue, parsing from raw text and both JSON
 * directions. A measurement is written and read as an object with exactly one case-name key. An
 * item goes to JSON with its texts passed through pathToJSON and its optional keys left out.
 * Reading an item requires every field except count and onOtherVolume, which fall back to absent
 * and false.
 */
#include "TandorSystem/SystemDataItem.hpp"

#include <nlohmann/json.hpp>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/RawValueTable.hpp"

namespace tandor {
namespace {

struct KindRow {
    SystemDataItem::Kind value;
    std::string_view raw;
};

// rawValue indexes these rows by the enum's integer value, so the rows must follow the Kind
// enumerators in order: Kind::swap (2) reads the third row, "swap".
constexpr std::array<KindRow, allSystemDataItemKinds.size()> kindRows{{
    {SystemDataItem::Kind::snapshots, "snapshots"},
    {SystemDataItem::Kind::purgeable, "purgeable"},
    {SystemDataItem::Kind::swap, "swap"},
    {SystemDataItem::Kind::logs, "logs"},
    {SystemDataItem::Kind::temporary, "temporary"},
    {SystemDataItem::Kind::deviceBackups, "deviceBackups"},
    {SystemDataItem::Kind::deviceUpdates, "deviceUpdates"},
    {SystemDataItem::Kind::developer, "developer"},
    {SystemDataItem::Kind::virtualMachines, "virtualMachines"},
}};

// Decoding only asks whether each name is a key, so the order here has no effect on the result.
constexpr std::array<std::string_view, 3> measurementCaseNames{"measured", "partial",
                                                               "notMeasurable"};

// Order is kept, and each text is encoded with pathToJSON, as the item's title and other texts
// are.
nlohmann::json textsToJSON(const std::vector<std::string>& texts) {
    auto array = nlohmann::json::array();
    for (const auto& text : texts) {
        array.push_back(pathToJSON(text));
    }
    return array;
}

// A missing key, a value that is not an array or an element that is not a string makes the decode
// helpers throw, so no partial list is returned.
std::vector<std::string> requireTexts(const nlohmann::json& object, std::string_view key) {
    std::vector<std::string> texts;
    for (const auto& element : decode::requireArray(object, key)) {
        texts.push_back(decode::toString(element, key));
    }
    return texts;
}

}  // namespace

// Only notMeasurable hides its bytes; measured and partial return the stored count even when it is
// zero.
std::optional<std::int64_t> SystemDataItem::Measurement::bytes() const {
    if (case_ == Case::notMeasurable) {
        return std::nullopt;
    }
    return bytes_;
}

SystemDataItem::Measurement SystemDataItem::Measurement::measured(std::int64_t bytes) {
    return {Case::measured, bytes, 0};
}

SystemDataItem::Measurement SystemDataItem::Measurement::partial(std::int64_t bytes,
                                                                 std::int64_t unreadableFolders) {
    return {Case::partial, bytes, unreadableFolders};
}

SystemDataItem::Measurement SystemDataItem::Measurement::notMeasurable() {
    return {Case::notMeasurable, 0, 0};
}

// For example, a logs item on another volume gives "logs.otherVolume"; on the home's volume it
// gives "logs".
std::string SystemDataItem::id() const {
    return std::string(rawValue(kind)) + (onOtherVolume ? ".otherVolume" : "");
}

// The enum value is used directly as the table index, so kind must be one of the listed
// enumerators.
std::string_view rawValue(SystemDataItem::Kind kind) {
    return kindRows[static_cast<std::size_t>(kind)].raw;
}

std::optional<SystemDataItem::Kind> systemDataItemKindFromRawValue(std::string_view raw) {
    return caseFromRawValue(kindRows, raw);
}

void to_json(nlohmann::json& value, SystemDataItem::Kind kind) {
    value = rawValue(kind);
}

void from_json(const nlohmann::json& value, SystemDataItem::Kind& kind) {
    kind = caseFromJSON(kindRows, value, "kind");
}

// Dereferencing bytes() cannot fail here, since it is absent only for notMeasurable. For example,
// partial(500, 2) becomes {"partial": {"_0": 500, "unreadableFolders": 2}}.
void to_json(nlohmann::json& value, const SystemDataItem::Measurement& measurement) {
    using Case = SystemDataItem::Measurement::Case;
    switch (measurement.kind()) {
        case Case::measured:
            value = {{"measured", {{"_0", *measurement.bytes()}}}};
            return;
        case Case::partial:
            value = {{"partial",
                      {{"_0", *measurement.bytes()},
                       {"unreadableFolders", measurement.unreadableFolders()}}}};
            return;
        case Case::notMeasurable:
            value = {{"notMeasurable", nlohmann::json::object()}};
            return;
    }
}

// count is written only when present and onOtherVolume only when true, so an item on the home's
// volume carries neither key.
void to_json(nlohmann::json& value, const SystemDataItem& item) {
    value = {
        {"kind", item.kind},
        {"title", pathToJSON(item.title)},
        {"explanation", pathToJSON(item.explanation)},
        {"advice", pathToJSON(item.advice)},
        {"handledByMacOS", item.handledByMacOS},
        {"paths", textsToJSON(item.paths)},
        {"measurement", item.measurement},
        {"details", textsToJSON(item.details)},
    };
    if (item.count) {
        value["count"] = *item.count;
    }
    if (item.onOtherVolume) {
        value["onOtherVolume"] = true;
    }
}

// Fields are read in a fixed order and the first invalid one throws, leaving item partly
// overwritten.
void from_json(const nlohmann::json& value, SystemDataItem& item) {
    decode::requireObject(value, "System Data item");
    item.kind = decode::requireKey(value, "kind").get<SystemDataItem::Kind>();
    item.title = decode::requireString(value, "title");
    item.explanation = decode::requireString(value, "explanation");
    item.advice = decode::requireString(value, "advice");
    item.handledByMacOS = decode::requireBool(value, "handledByMacOS");
    item.paths = requireTexts(value, "paths");
    item.measurement = decode::requireKey(value, "measurement").get<SystemDataItem::Measurement>();
    // Reset first so that an item decoded into twice keeps no count from before when the key is
    // absent.
    item.count = std::nullopt;
    if (!decode::isAbsent(value, "count")) {
        item.count = decode::toInt64(value.at("count"), "count");
    }
    item.details = requireTexts(value, "details");
    // Short-circuit: an absent key gives false without calling requireBool, while a present key
    // must hold a bool.
    item.onOtherVolume =
        !decode::isAbsent(value, "onOtherVolume") && decode::requireBool(value, "onOtherVolume");
}

}  // namespace tandor

// Keys that are not case names are ignored; exactly one case name must be there.
tandor::SystemDataItem::Measurement nlohmann::adl_serializer<
    tandor::SystemDataItem::Measurement>::from_json(const nlohmann::json& value) {
    using tandor::SystemDataItem;
    namespace decode = tandor::decode;
    // The value must be an object before any key is looked up.
    decode::requireObject(value, "measurement");
    std::optional<std::string_view> chosen;
    int found = 0;
    // Keys other than the three case names are skipped; each case name found is counted and
    // remembered.
    for (const auto name : tandor::measurementCaseNames) {
        if (value.contains(name)) {
            chosen = name;
            ++found;
        }
    }
    // For example, {"measured": …, "partial": …} counts 2 and {"other": 1} counts 0; both throw.
    if (found != 1) {
        throw tandor::DecodingError("Invalid number of keys found, expected one.");
    }
    // The payload must be an object even for notMeasurable, so {"notMeasurable": null} throws.
    const auto& payload = decode::requireObject(value.at(*chosen), *chosen);
    if (*chosen == "measured") {
        return SystemDataItem::Measurement::measured(decode::requireInt64(payload, "_0"));
    }
    if (*chosen == "partial") {
        return SystemDataItem::Measurement::partial(
            decode::requireInt64(payload, "_0"),
            decode::requireInt64(payload, "unreadableFolders"));
    }
    // Reached only for "notMeasurable", since chosen is one of the three names and the other two
    // have returned.
    return SystemDataItem::Measurement::notMeasurable();
}
