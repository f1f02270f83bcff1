/*
 * Builds the History view's texts: the header summary, each cleanup's item line, the row status
 * keys and tooltips, and the message after a put-back. Shown sentences go through ui::Texts::tr,
 * whose "%@" and "%lld" placeholders are filled in order from the list that follows. Paths pass
 * through shownPath, so rows, tooltips and destination folders show the same form of a path.
 * statusName gives untranslated keys, and help gives the translated tooltip for the same status.
 * The functions keep no state and can be called in any order.
 */
#include "History/HistoryText.hpp"

#include <QStringList>

#include "Support/KeptText.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor::HistoryText {

QString summary(std::size_t sessions, std::int64_t bytesInTrash, bool sortedAny) {
    // With no cleanups, bytesInTrash is ignored and byteCount is never called; only sortedAny
    // picks between the two texts.
    if (sessions == 0) {
        // The moves into folders are listed right below.
        return sortedAny ? ui::Texts::tr(QStringLiteral("Nothing has gone to the Trash yet."))
                         : ui::Texts::tr(QStringLiteral("Nothing moved yet."));
    }
    const QString total = ui::Texts::byteCount(bytesInTrash);
    // One cleanup has its own sentence rather than a count. For three cleanups, the next text puts
    // byteCount(bytesInTrash) into %@ and 3 into %lld.
    if (sessions == 1) {
        return ui::Texts::tr(
            QStringLiteral(
                "%@ moved to the Trash in 1 cleanup. Restoring never overwrites anything."),
            {total});
    }
    return ui::Texts::tr(
        QStringLiteral(
            "%@ moved to the Trash in %lld cleanups. Restoring never overwrites anything."),
        {total, qlonglong(sessions)});
}

QString allPutBack(std::size_t sessions) {
    // Same split as summary: a fixed sentence for one cleanup, a counted one for the rest.
    if (sessions == 1) {
        return ui::Texts::tr(QStringLiteral("Everything moved in 1 cleanup was put back."));
    }
    return ui::Texts::tr(QStringLiteral("Everything moved in %lld cleanups was put back."),
                         {qlonglong(sessions)});
}

QString sessionItems(const HistorySession& session) {
    // The %lld is the number of records in the session, whatever their status, and the %@ is the
    // session's total bytes.
    return ui::Texts::tr(
        QStringLiteral("%lld items · %@"),
        {qlonglong(session.records.size()), ui::Texts::byteCount(session.totalBytes())});
}

QString putBackCount(std::size_t count) {
    // Zero gives an empty string, so a caller can append the result as it is and no "· 0 put back"
    // appears.
    return count == 0 ? QString()
                      : ui::Texts::tr(QStringLiteral("· %lld put back"), {qlonglong(count)});
}

QString shownPath(const std::string& path) {
    // homeFolderPath is read at each call; tildePath shortens the path first, and displayPath then
    // turns the result into a QString.
    return ui::displayPath(ui::tildePath(path, homeFolderPath()));
}

QString name(const std::string& originalPath) {
    return ui::displayPath(paths::lastComponent(originalPath));
}

QString statusName(RestoreStatus status) {
    // These keys are matched rather than shown, so they are not translated. Renaming one changes
    // what the rows compare against.
    switch (status) {
        case RestoreStatus::restorable:
            return QStringLiteral("restorable");
        case RestoreStatus::restored:
            return QStringLiteral("restored");
        case RestoreStatus::missingFromTrash:
            return QStringLiteral("missingFromTrash");
        case RestoreStatus::originalPathTaken:
            return QStringLiteral("originalPathTaken");
        case RestoreStatus::putBackElsewhere:
            return QStringLiteral("putBackElsewhere");
        case RestoreStatus::noLongerInTrash:
            return QStringLiteral("noLongerInTrash");
    }
    // A value outside the listed cases reads as missingFromTrash, a status with no put-back.
    return QStringLiteral("missingFromTrash");
}

QString help(RestoreStatus status, const std::string& originalPath) {
    // The path is formatted even for the two statuses whose tooltip does not name it.
    const QString shown = shownPath(originalPath);
    switch (status) {
        case RestoreStatus::restorable:
            return ui::Texts::tr(QStringLiteral("In the Trash. Put Back moves it to %@."), {shown});
        case RestoreStatus::restored:
            return ui::Texts::tr(QStringLiteral("Already back at %@."), {shown});
        case RestoreStatus::missingFromTrash:
            return ui::Texts::tr(QStringLiteral(
                "No longer in the Trash, so it cannot be put back. The Trash was probably "
                "emptied."));
        case RestoreStatus::originalPathTaken:
            return ui::Texts::tr(QStringLiteral("Something new is at %@. Move or rename it first; "
                                                "Tandor never overwrites files."),
                                 {shown});
        case RestoreStatus::putBackElsewhere:
            return ui::Texts::tr(
                QStringLiteral("Back at %@: it was put back from the Trash outside Tandor."),
                {shown});
        case RestoreStatus::noLongerInTrash:
            return ui::Texts::tr(
                QStringLiteral("No longer in the Trash, so it cannot be put back."));
    }
    // A value outside the listed cases gets an empty tooltip.
    return {};
}

QString folderOf(const std::string& movedPath) {
    // Dropping the last component leaves the folder. With /home/u as home, "/home/u/Sorted/a.txt"
    // shows as "~/Sorted".
    return shownPath(paths::deletingLastComponent(movedPath));
}

QString putBackThenMoved(const std::string& movedPath) {
    return ui::Texts::tr(
        QStringLiteral("Put back from the Trash outside Tandor, then moved to %@."),
        {folderOf(movedPath)});
}

QString couldNotRead(const char* error) {
    // The engine's error passes through ui::fromEngine before it fills %@.
    return ui::Texts::tr(QStringLiteral("Could not read the cleanup history: %@"),
                         {ui::fromEngine(error)});
}

QString puttingBack() {
    return ui::Texts::tr(QStringLiteral("Putting back…"));
}

QString restoreMessage(const RestoreResult& result, bool allShown) {
    // The pieces are joined with single spaces, in the order they are added below.
    QStringList pieces;
    if (result.restored.size() == 1) {
        const HistoryRecord& record = result.restored.front();
        pieces << ui::Texts::tr(QStringLiteral("Put back %@ (%@)."),
                                {name(record.originalPath), ui::Texts::byteCount(record.bytes)});
    } else if (!result.restored.empty() || result.failed.empty()) {
        pieces << ui::Texts::tr(
            QStringLiteral("Put back %lld items (%@)."),
            {qlonglong(result.restored.size()), ui::Texts::byteCount(result.restoredBytes())});
    }
    if (!result.failed.empty()) {
        // The count comes first, then each failure's own error as a separate piece.
        pieces << ui::Texts::tr(QStringLiteral("%lld could not be restored:"),
                                {qlonglong(result.failed.size())});
        for (const auto& failure : result.failed) {
            pieces << ui::fromEngine(failure.error);
        }
    }
    // Items left behind, items kept from others, and items kept from others in part are each
    // worded by KeptText, in that order.
    if (!result.leftBehind.empty()) {
        pieces << KeptText::stayed(result.leftBehind);
    }
    if (!result.keptFromOthers.empty()) {
        pieces << KeptText::fromOthers(result.keptFromOthers);
    }
    if (!result.keptInPart.empty()) {
        pieces << KeptText::fromOthersInPart(result.keptInPart);
    }
    if (result.saveError) {
        pieces << ui::Texts::tr(QStringLiteral("Could not save the cleanup history: %@"),
                                {ui::fromEngine(*result.saveError)});
    }
    // The hint needs something restored and a Browse that does not already show it all. One item
    // is "it", more are "them".
    if (!result.restored.empty() && !allShown) {
        pieces << (result.restored.size() == 1
                       ? ui::Texts::tr(QStringLiteral("Scan again to see it in Browse."))
                       : ui::Texts::tr(QStringLiteral("Scan again to see them in Browse.")));
    }
    return pieces.join(QLatin1Char(' '));
}

}  // namespace tandor::HistoryText
