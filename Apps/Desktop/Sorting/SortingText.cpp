/*
 * Builds the sentences the sorting views show after a move, a put back, a refused link, a failed
 * operation or a finished folder. Each sentence goes through ui::Texts::tr, and paths pass through
 * displayPath, with home shown as "~" where a home is given. Messages made of several parts join
 * them with one space, in a fixed order.
 */
#include "Sorting/SortingText.hpp"

#include <QStringList>

#include "Support/KeptText.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor::SortingText {

QString couldNotSave(const std::string& error) {
    return ui::Texts::tr(QStringLiteral("Could not save the list of sorting folders: %@"),
                         {ui::fromEngine(error)});
}

QString doneMessage(const std::vector<std::string>& leftBehind,
                    const std::vector<std::string>& keptFromOthers,
                    const std::vector<std::string>& keptInPart,
                    const std::optional<std::string>& saveError) {
    // The pieces keep this order; when every input is empty the result is an empty string, and a
    // save error alone gives just its couldNotSave sentence.
    QStringList pieces;
    if (!leftBehind.empty()) {
        pieces << KeptText::stayed(leftBehind);
    }
    if (!keptFromOthers.empty()) {
        pieces << KeptText::fromOthers(keptFromOthers);
    }
    if (!keptInPart.empty()) {
        pieces << KeptText::fromOthersInPart(keptInPart);
    }
    if (saveError) {
        pieces << couldNotSave(*saveError);
    }
    return pieces.join(QLatin1Char(' '));
}

QString failure(const std::exception& error, const std::string& home) {
    // Only a MoveError carries a case and a path; any other exception shows its own what() text.
    const auto* refused = dynamic_cast<const MoveError*>(&error);
    if (refused == nullptr) {
        return ui::fromEngine(error.what());
    }
    // Shown with home as "~", so a path under home reads as "~/" followed by the rest.
    const QString path = ui::displayPath(ui::tildePath(refused->path(), home));
    switch (refused->errorCase()) {
        case MoveError::Case::sourceMissing:
            return ui::Texts::tr(QStringLiteral("Cannot move: %@ is no longer there."), {path});
        case MoveError::Case::alreadyThere:
            return ui::Texts::tr(QStringLiteral("%@ is already in that folder."), {path});
        case MoveError::Case::intoItself:
            return ui::Texts::tr(QStringLiteral("Cannot move a folder into itself (%@)."), {path});
        case MoveError::Case::movedItemMissing:
            return ui::Texts::tr(QStringLiteral("Cannot put back: the file is no longer at %@."),
                                 {path});
        case MoveError::Case::originalPathTaken:
            return ui::Texts::tr(QStringLiteral("Cannot put back: something new is at %@. Tandor "
                                                "never overwrites files."),
                                 {path});
        case MoveError::Case::folderNotRegistered:
            return ui::Texts::tr(
                QStringLiteral("Cannot move %@: that sorting folder is no longer registered."),
                {path});
        case MoveError::Case::targetNotAFolder:
            return ui::Texts::tr(
                QStringLiteral("Cannot move files on to %@: there is no folder there."), {path});
        case MoveError::Case::movedItemChanged:
            return ui::Texts::tr(
                QStringLiteral("Not put back: %@ is no longer the file that was moved there."),
                {path});
        case MoveError::Case::folderMissing:
            return ui::Texts::tr(
                QStringLiteral("Cannot move into %@: the folder is no longer there."), {path});
        // This case is the only one that also names the engine's reason, after the path.
        case MoveError::Case::notRecorded:
            return ui::Texts::tr(
                QStringLiteral("%@ was not moved, because Tandor could not record the move "
                               "first: %@"),
                {path, ui::fromEngine(refused->reason())});
    }
    // Reached only when errorCase returns a value none of the cases above name.
    return ui::fromEngine(error.what());
}

QString linkRefused(const std::string& path, const std::optional<std::string>& target,
                    const std::string& home) {
    const QString link = ui::displayPath(ui::tildePath(path, home));
    // The target is given only when the link leads to a folder, so the sentence can point the user
    // at that folder.
    if (target) {
        return ui::Texts::tr(QStringLiteral("%@ is a link to %@. Choose that folder itself."),
                             {link, ui::displayPath(ui::tildePath(*target, home))});
    }
    return ui::Texts::tr(QStringLiteral("%@ is a link, not a folder."), {link});
}

QString finishMessage(const SortingStore::FinishResult& result, const std::string& name) {
    const QString folder = ui::displayPath(name);
    QStringList pieces;
    // When some files moved on and others failed, the moved count comes first, so moves that
    // happened are said before the failure sentence.
    if (!result.moved.empty() && !result.failed.empty()) {
        pieces << ui::Texts::tr(
            QStringLiteral("Moved %lld files on. You can put them back from History."),
            {qlonglong(result.moved.size())});
    }
    // The chain picks one sentence: failures, else the pile, else what moved on, else the folder
    // stays. For example, 3 moved, none failed and an empty pile give "Moved 3 files on."; all
    // three empty give the "stays as a normal folder" sentence.
    if (!result.failed.empty()) {
        pieces << ui::Texts::tr(QStringLiteral("%lld files could not be moved on and stay in %@."),
                                {qlonglong(result.failed.size()), folder});
    } else if (!result.forPile.empty()) {
        pieces << ui::Texts::tr(
            QStringLiteral(
                "%lld files from %@ are on the pile. Nothing moves until you confirm it."),
            {qlonglong(result.forPile.size()), folder});
    } else if (!result.moved.empty()) {
        pieces << ui::Texts::tr(
            QStringLiteral("Moved %lld files on. You can put them back from History."),
            {qlonglong(result.moved.size())});
    } else {
        pieces << ui::Texts::tr(QStringLiteral("%@ stays as a normal folder."), {folder});
    }
    // Every moved record's left-behind names are gathered into one list, so they make a single
    // sentence.
    std::vector<std::string> leftBehind;
    for (const auto& record : result.moved) {
        leftBehind.insert(leftBehind.end(), record.leftBehind.begin(), record.leftBehind.end());
    }
    if (!leftBehind.empty()) {
        pieces << KeptText::stayed(leftBehind);
    }
    // The record error and the save error come after the chain's sentence, the record error first.
    if (result.recordError) {
        pieces << ui::Texts::tr(
            QStringLiteral(
                "Moving on stopped, because Tandor could not record the moves first: %@"),
            {ui::fromEngine(*result.recordError)});
    }
    if (result.saveError) {
        pieces << couldNotSave(*result.saveError);
    }
    return pieces.join(QLatin1Char(' '));
}

}  // namespace tandor::SortingText
