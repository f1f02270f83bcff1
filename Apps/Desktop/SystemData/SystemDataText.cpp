/*
 * Turns a System Data report's figures into what the tab shows: the volume's amounts split for its
 * bar, an item's size as translated text, and the total of folders that could not be read. Each
 * function reads only its argument and keeps no state.
 */
#include "SystemData/SystemDataText.hpp"

#include <algorithm>

#include "TandorCore/CheckedMath.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor::SystemDataText {
VolumeAmounts volumeAmounts(const VolumeUsage& volume) {
    VolumeAmounts amounts;
    amounts.used = volume.used();
    // A volume with no purgeable figure counts it as 0, so the bar's middle segment is empty.
    amounts.purgeable = volume.purgeable().value_or(0);
    amounts.available = volume.available;
    // Floored at 0 so the bar never gets a negative width: used 10 GB with 12 GB purgeable gives
    // 0.
    amounts.usedSegment = std::max<std::int64_t>(0, amounts.used - amounts.purgeable);
    return amounts;
}

QString sizeText(const SystemDataItem& item) {
    const auto& measurement = item.measurement;
    switch (measurement.kind()) {
        case SystemDataItem::Measurement::Case::measured:
            return ui::Texts::byteCount(*measurement.bytes());
        case SystemDataItem::Measurement::Case::partial:
            return ui::Texts::tr(QStringLiteral("at least %@"),
                                 {ui::Texts::byteCount(*measurement.bytes())});
        case SystemDataItem::Measurement::Case::notMeasurable:
            break;
    }
    // Only an item that is not measurable gets here; it shows its snapshot count when it has one.
    if (!item.count) {
        return ui::Texts::tr(QStringLiteral("not measurable"));
    }
    if (*item.count == 1) {
        return ui::Texts::tr(QStringLiteral("1 snapshot"));
    }
    return ui::Texts::tr(QStringLiteral("%lld snapshots"), {qlonglong{*item.count}});
}

std::int64_t unreadableFolderCount(const SystemDataReport& report) {
    std::int64_t count = 0;
    for (const auto& item : report.items) {
        count = saturatingAdd(count, item.measurement.unreadableFolders());
    }
    return count;
}

}  // namespace tandor::SystemDataText
