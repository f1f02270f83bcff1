/*
 * Turns one kind's total from a storage breakdown into the texts and lists the kind detail panel
 * shows, and acts on its largest items by index. setContent replaces everything and works out the
 * related-suggestions text up front; setPile swaps only the pile copy, which affects just the
 * inPile flags of the largest list. The other texts are built on each read from total_ and
 * scanBytes_.
 */
#include "Results/KindDetailModel.hpp"

#include <QVariantMap>
#include <algorithm>

#include "Results/ResultsText.hpp"
#include "Shell/ScanModel.hpp"
#include "Support/FileManagerReveal.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

using results::uiText;

namespace {

// The breakdown names what lies in no folder below the home "/": the home
// folder's own entries and the files the scan folded into it.
QString ownerName(const std::string& owner) {
    return owner == "/" ? uiText("Home folder") : results::displayPath(owner);
}

}  // namespace

KindDetailModel::KindDetailModel(QObject* parent) : QObject(parent) {
}

void KindDetailModel::setContent(std::optional<StorageBreakdown::KindTotal> total,
                                 std::int64_t scanBytes, const std::vector<Suggestion>& suggestions,
                                 const ReviewPile& pile) {
    total_ = std::move(total);
    scanBytes_ = scanBytes;
    pile_ = pile;
    relatedText_.clear();
    if (total_) {
        // Only suggestions naming this kind's untranslated title concern it.
        const std::string_view kindTitle = tandor::title(total_->kind);
        qlonglong count = 0;
        std::int64_t bytes = 0;
        for (const Suggestion& suggestion : suggestions) {
            if (suggestion.subcategory && *suggestion.subcategory == kindTitle) {
                ++count;
                bytes = saturatingAdd(bytes, suggestion.totalBytes());
            }
        }
        // Two matching suggestions give a count of 2 and their summed bytes; with none the text
        // stays empty.
        if (count > 0) {
            relatedText_ = uiText("%lld suggestions · %@", {count, ui::Texts::byteCount(bytes)});
        }
    }
    emit changed();
    // Both signals go out because largest notifies through its own signal, not through changed.
    emit largestChanged();
}

void KindDetailModel::setPile(const ReviewPile& pile) {
    pile_ = pile;
    // Only the largest list reads the pile, so only its signal is sent.
    emit largestChanged();
}

QString KindDetailModel::kind() const {
    return total_ ? QString::fromUtf8(rawValue(total_->kind)) : QString();
}

QString KindDetailModel::category() const {
    return total_ ? QString::fromUtf8(rawValue(tandor::category(total_->kind))) : QString();
}

QString KindDetailModel::title() const {
    return total_ ? results::engineText(tandor::title(total_->kind)) : QString();
}

QString KindDetailModel::sizeText() const {
    return total_ ? ui::Texts::byteCount(total_->bytes) : QString();
}

QString KindDetailModel::shareText() const {
    if (!total_) {
        return {};
    }
    // Example: 250 bytes of a 1,000-byte scan give 25, shown as 25% of the scan; a scan of 0 bytes
    // gives no text.
    const auto share = results::sharePercent(total_->bytes, scanBytes_);
    return share ? uiText("%lld%% of the scan", {qlonglong(*share)}) : QString();
}

QVariantList KindDetailModel::owners() const {
    QVariantList rows;
    if (!total_) {
        return rows;
    }
    // Each fraction is relative to the largest owner, not the scan: owners of 400 and 100 bytes
    // give 1.0 and 0.25.
    std::int64_t largest = 0;
    for (const auto& owner : total_->owners) {
        largest = std::max(largest, owner.bytes);
    }
    for (const auto& owner : total_->owners) {
        const double fraction =
            largest > 0 ? double(std::max<std::int64_t>(owner.bytes, 0)) / double(largest) : 0.0;
        rows.append(QVariantMap{{QStringLiteral("name"), ownerName(owner.name)},
                                {QStringLiteral("sizeText"), ui::Texts::byteCount(owner.bytes)},
                                {QStringLiteral("fraction"), fraction}});
    }
    return rows;
}

QVariantList KindDetailModel::largest() const {
    QVariantList rows;
    if (!total_) {
        return rows;
    }
    // Read once per call and used to shorten each path below the home folder for display.
    const std::string home = homeFolderPath();
    for (const auto& item : total_->largest) {
        rows.append(
            QVariantMap{{QStringLiteral("path"), ui::displayPath(ui::tildePath(item.path, home))},
                        {QStringLiteral("sizeText"), ui::Texts::byteCount(item.bytes)},
                        {QStringLiteral("inPile"), pile_.covers(item.path)},
                        {QStringLiteral("isProtected"), PileModel::isProtected(item.path)}});
    }
    return rows;
}

const StorageBreakdown::Item* KindDetailModel::itemAt(int item) const {
    // Indexes follow the largest list as QML last received it; anything out of range, or no kind
    // at all, yields null.
    if (!total_ || item < 0 || std::size_t(item) >= total_->largest.size()) {
        return nullptr;
    }
    return &total_->largest[std::size_t(item)];
}

void KindDetailModel::addToPile(int item) {
    if (const auto* chosen = itemAt(item); chosen && scanModel_) {
        // The third field, which SuggestionListModel fills with the suggestion's rule ID, stays
        // empty here.
        scanModel_->pile()->add({chosen->path, chosen->bytes, std::nullopt});
    }
}

void KindDetailModel::showInFileManager(int item) const {
    if (const auto* chosen = itemAt(item)) {
        FileManagerReveal::reveal(chosen->path);
    }
}

}  // namespace tandor
