/*
 * Builds the translated notices that say where moved or overwritten items were kept. Each fills
 * the %@ of a fixed sentence with one comma-separated list of the paths' display forms.
 */
#include "Support/KeptText.hpp"

#include <QStringList>

#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor::KeptText {
namespace {

// The whole paths: a private name in one of them is where the data is.
QString pathList(const std::vector<std::string>& paths) {
    // Each path is shown in its display form, in the given order; two paths give their two display
    // forms joined by ", ".
    QStringList shown;
    for (const auto& path : paths) {
        shown << ui::displayPath(path);
    }
    return shown.join(QStringLiteral(", "));
}

}  // namespace

QString stayed(const std::vector<std::string>& paths) {
    return ui::Texts::tr(QStringLiteral("Some of it stayed where it was: %@"), {pathList(paths)});
}

QString fromOthers(const std::vector<std::string>& paths) {
    return ui::Texts::tr(
        QStringLiteral(
            "Another program wrote at an item's name as the item arrived; what it wrote is kept "
            "at %@"),
        {pathList(paths)});
}

QString fromOthersInPart(const std::vector<std::string>& paths) {
    return ui::Texts::tr(
        QStringLiteral("Another program was still writing at an item's name as the item arrived; "
                       "only part of what it wrote may be kept at %@"),
        {pathList(paths)});
}

QString keptByLoad(const std::vector<std::string>& paths) {
    // Only this notice accepts an empty list: it then returns an empty string, so a caller can
    // show nothing rather than a sentence with no paths.
    if (paths.empty()) {
        return {};
    }
    return ui::Texts::tr(QStringLiteral("A move was cut short. Tandor kept what it left at %@"),
                         {pathList(paths)});
}

}  // namespace tandor::KeptText
