/*
 * Turns the scan model's suggestions into per-category byte sums for the header bar. The static
 * sums does the arithmetic, and segments and summary call it again on each read, so the relay of
 * suggestionsChanged as segmentsChanged is what keeps them current.
 */
#include "Shell/CategoryBarModel.hpp"

#include <QVariantMap>
#include <algorithm>
#include <array>

#include "TandorCore/CheckedMath.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
CategoryBarModel::CategoryBarModel(QObject* parent) : QObject(parent) {
}

std::vector<CategoryBarModel::Sum> CategoryBarModel::sums(
    const std::vector<Suggestion>& suggestions) {
    std::array<std::int64_t, allStorageCategories.size()> totals{};
    for (const auto& suggestion : suggestions) {
        // The category's position in allStorageCategories; a category missing from that list gives
        // the list's size, which the next check drops.
        const auto index =
            static_cast<std::size_t>(std::find(allStorageCategories.begin(),
                                               allStorageCategories.end(), suggestion.category) -
                                     allStorageCategories.begin());
        if (index < totals.size()) {
            totals[index] = saturatingAdd(totals[index], suggestion.totalBytes());
        }
    }
    std::vector<Sum> result;
    for (std::size_t index = 0; index < totals.size(); ++index) {
        if (totals[index] > 0) {
            result.emplace_back(allStorageCategories[index], totals[index]);
        }
    }
    // Stable, so equal sums keep the category order: totals of 300, 1200 and 300 for the first
    // three categories come out as the second, then the first, then the third.
    std::stable_sort(result.begin(), result.end(),
                     [](const Sum& a, const Sum& b) { return a.second > b.second; });
    return result;
}

void CategoryBarModel::setScanModel(ScanModel* model) {
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(&scan, &ScanModel::suggestionsChanged, this, &CategoryBarModel::segmentsChanged);
    });
    // The same model again: no connections are remade and no signals go out.
    if (!followed) {
        return;
    }
    emit scanModelChanged();
    emit segmentsChanged();
}

QVariantList CategoryBarModel::segments() const {
    QVariantList list;
    if (!scanModel_) {
        return list;
    }
    for (const auto& [category, bytes] : sums(scanModel_->suggestions())) {
        // bytes goes to QML as a double, and title stays the English key for the legend to
        // translate, unlike summary, which translates it here.
        list.append(QVariantMap{
            {QStringLiteral("category"), ui::fromEngine(rawValue(category))},
            {QStringLiteral("title"), ui::fromEngine(title(category))},
            {QStringLiteral("bytes"), static_cast<double>(bytes)},
            {QStringLiteral("bytesText"), ui::Texts::byteCount(bytes)},
        });
    }
    return list;
}

QString CategoryBarModel::summary() const {
    QStringList parts;
    if (scanModel_) {
        for (const auto& [category, bytes] : sums(scanModel_->suggestions())) {
            parts.append(ui::Texts::tr(ui::fromEngine(title(category))) + QLatin1Char(' ') +
                         ui::Texts::byteCount(bytes));
        }
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace tandor
