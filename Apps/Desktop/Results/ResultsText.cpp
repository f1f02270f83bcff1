/*
 * Thin wrappers that turn engine and program texts into translated QStrings through ui::Texts,
 * plus the whole-percent share the detail panel shows.
 */
#include "Results/ResultsText.hpp"

#include <QVariantList>
#include <cmath>

#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor::results {

QString displayPath(const std::string& path) {
    return ui::displayPath(path);
}

QString engineText(std::string_view english) {
    return ui::Texts::localized(ui::fromEngine(english));
}

QString noteText(std::string_view english) {
    return ui::Texts::localized(ui::withVisibleControls(ui::fromEngine(english)));
}

QString uiText(const char* key, const QVariantList& args) {
    return ui::Texts::tr(QString::fromUtf8(key), args);
}

std::optional<std::int64_t> sharePercent(std::int64_t part, std::int64_t whole) {
    // Example: part 1 of whole 8 is 12.5%, rounded to 13; a whole of 0 or less gives none instead
    // of dividing by it.
    if (whole <= 0) {
        return std::nullopt;
    }
    // llround rounds halves away from zero.
    return std::llround(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}

}  // namespace tandor::results
