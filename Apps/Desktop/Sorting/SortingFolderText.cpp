/*
 * Builds the short, translated texts for a sorting folder row: the phrase for its fate, its finish
 * button, and the name a new folder gets from what was typed.
 */
#include "Sorting/SortingFolderText.hpp"

#include "TandorCore/Paths.hpp"
#include "TandorCore/TextTrimming.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor::SortingFolderText {
QString fate(const SortingFolder& folder, Date now) {
    switch (folder.fate.fateCase()) {
        case SortingFate::Case::moveTo:
            return ui::Texts::tr(QStringLiteral("then to %@"),
                                 {ui::displayPath(paths::lastComponent(folder.fate.target()))});
        case SortingFate::Case::pileAfter: {
            const auto left = folder.daysLeft(now);
            // A pile fate with no count of days left, or with 0 left, reads as ready.
            if (!left || *left == 0) {
                return ui::Texts::tr(QStringLiteral("ready for the pile"));
            }
            return ui::Texts::tr(QStringLiteral("to the pile in %lld days"), {qlonglong(*left)});
        }
        case SortingFate::Case::keep:
            break;
    }
    // Kept folders: temporary ones stay folders, and the user's own are named as theirs.
    return folder.isTemporary ? ui::Texts::tr(QStringLiteral("stays a folder"))
                              : ui::Texts::tr(QStringLiteral("your folder"));
}

FinishButton finishButton(const SortingFolder& folder, int count) {
    switch (folder.fate.fateCase()) {
        case SortingFate::Case::moveTo:
            // Example: a move-on folder that holds 0 items gives a disabled "Move On Now"; with 2
            // items the button is enabled.
            return {ui::Texts::tr(QStringLiteral("Move On Now")), count > 0};
        case SortingFate::Case::pileAfter:
            return {ui::Texts::tr(QStringLiteral("Add to Pile")), count > 0};
        case SortingFate::Case::keep:
            break;
    }
    // Kept folders can always be finished, whether empty or not.
    return {ui::Texts::tr(QStringLiteral("Done")), true};
}

QString newFolderName(const QString& typed) {
    // Trimming works on the UTF-8 bytes. The view points into text, which lives until the result
    // has been built.
    const QByteArray text = typed.toUtf8();
    const std::string_view name = trimmingWhiteSpace(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (name.empty()) {
        return ui::Texts::tr(QStringLiteral("To check"));
    }
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace tandor::SortingFolderText
