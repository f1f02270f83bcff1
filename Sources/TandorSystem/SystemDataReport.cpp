/*
 * Derives a report's total and its partly-measured flag from its items, and converts a report to
 * and from JSON. The volume is optional both ways, while items and the generation date are
 * required.
 */
#include "TandorSystem/SystemDataReport.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/JSONDecoding.hpp"

namespace tandor {

// Items that are notMeasurable add 0, and additions go through saturatingAdd rather than plain +.
// For example, logs 100, purgeable 300 and swap 50 on another volume give 100.
std::int64_t SystemDataReport::measuredTotal() const {
    std::int64_t total = 0;
    for (const auto& item : items) {
        if (item.kind != SystemDataItem::Kind::purgeable && !item.onOtherVolume) {
            total = saturatingAdd(total, item.measurement.bytes().value_or(0));
        }
    }
    return total;
}

bool SystemDataReport::hasUnreadableFolders() const {
    return std::any_of(items.begin(), items.end(), [](const SystemDataItem& item) {
        return item.measurement.kind() == SystemDataItem::Measurement::Case::partial;
    });
}

void to_json(nlohmann::json& value, const SystemDataReport& report) {
    value = {{"items", report.items}, {"generatedAt", iso8601String(report.generatedAt)}};
    if (report.volume) {
        value["volume"] = *report.volume;
    }
}

// Clearing volume before reading keeps a reused report from holding an old volume when the key is
// absent. Every item is decoded with SystemDataItem's from_json, so one invalid item makes the
// whole report throw.
void from_json(const nlohmann::json& value, SystemDataReport& report) {
    decode::requireObject(value, "System Data report");
    report.volume = std::nullopt;
    if (!decode::isAbsent(value, "volume")) {
        report.volume = value.at("volume").get<VolumeUsage>();
    }
    report.items = decode::requireArray(value, "items").get<std::vector<SystemDataItem>>();
    report.generatedAt = decode::requireDate(value, "generatedAt");
}

}  // namespace tandor
