/*
 * Supports committing the pile to the Trash. isCovered tests a path and each enclosing folder
 * against a set or a predicate, and pruned uses it to drop suggestion items that are already
 * moved. The text functions turn a commit's outcome into translated sentences: report builds on
 * message, and failureReason falls back to errorText, which puts the failing path back into the
 * engine's sentence in its display form. No state is kept.
 */
#include "Pile/PileCommit.hpp"

#include <string_view>

#include "Support/KeptText.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor::PileCommit {
bool isCovered(const std::string& path, const std::set<std::string>& movedPaths) {
    // The set form only supplies a membership test to the predicate form.
    return isCovered(path, [&movedPaths](const std::string& candidate) {
        return movedPaths.contains(candidate);
    });
}

bool isCovered(const std::string& path, const std::function<bool(const std::string&)>& holds) {
    // The path itself, then each enclosing folder: "/a/b/c", "/a/b", "/a", "/".
    std::string_view candidate = path;
    // An empty path returns false without calling holds. A relative path "a/b" checks "a/b", then
    // "a", then stops because "a" has no slash.
    while (!candidate.empty()) {
        if (holds(std::string(candidate))) {
            return true;
        }
        const auto slash = candidate.find_last_of('/');
        // After "/" is checked the walk ends; without this test, "/" would yield itself forever.
        if (slash == std::string_view::npos || candidate == "/") {
            return false;
        }
        candidate = slash == 0 ? std::string_view("/") : candidate.substr(0, slash);
    }
    return false;
}

// A suggestion with no covered item is kept as it is. One with some covered items is rebuilt from
// the rest, and one with all items covered is dropped. For example, three items with one under a
// moved folder give a suggestion with two. Order is kept.
std::vector<Suggestion> pruned(const std::vector<Suggestion>& suggestions,
                               const std::set<std::string>& movedPaths) {
    std::vector<Suggestion> kept;
    kept.reserve(suggestions.size());
    for (const auto& suggestion : suggestions) {
        std::vector<SuggestionItem> items;
        for (const auto& item : suggestion.items) {
            if (!isCovered(item.path, movedPaths)) {
                items.push_back(item);
            }
        }
        if (items.size() == suggestion.items.size()) {
            kept.push_back(suggestion);
        } else if (!items.empty()) {
            kept.push_back(suggestion.replacing(std::nullopt, std::move(items)));
        }
    }
    return kept;
}

QString historyFailure(const std::string& error) {
    return ui::Texts::tr(QStringLiteral("Could not update the cleanup history: %@"),
                         {ui::fromEngine(error)});
}

namespace {

// The engine's sentence with the entry's path, where it appears, decoded from
// the path's own bytes: a name that is not UTF-8 reads as the file manager
// shows it.
QString errorText(const CommitResult::Failure& failure) {
    const std::string_view error = failure.error;
    // An empty path is skipped because find("") matches at 0 and would splice nothing in. Only the
    // first occurrence of the path is replaced.
    const auto at = failure.path.empty() ? std::string_view::npos : error.find(failure.path);
    if (at == std::string_view::npos) {
        return ui::fromEngine(error);
    }
    // With error "cannot move /x/é here" and path "/x/é", the parts before and after are engine
    // text, and the path between them goes through displayPath.
    return ui::fromEngine(error.substr(0, at)) + ui::displayPath(failure.path) +
           ui::fromEngine(error.substr(at + failure.path.size()));
}

}  // namespace

QString failureReason(const CommitResult::Failure& failure) {
    using enum CommitResult::Failure::Reason;
    // Each known reason has a fixed sentence. Only other, and any unlisted value, shows the
    // engine's own text with the path.
    switch (failure.reason) {
        case gone:
            return ui::Texts::tr(QStringLiteral("It is no longer there."));
        case inUse:
            return ui::Texts::tr(QStringLiteral("It is in use."));
        case noPermission:
            return ui::Texts::tr(QStringLiteral("You have no permission to move it."));
        case noSpace:
            return ui::Texts::tr(QStringLiteral("Its disk is full."));
        case protectedPlace:
            return ui::Texts::tr(QStringLiteral("Tandor never moves this to the Trash."));
        case noTrash:
            return ui::Texts::tr(QStringLiteral("Its disk has no Trash that can be used safely."));
        case notRecorded:
            return ui::Texts::tr(
                QStringLiteral("The cleanup history could not be written, so it stayed."));
        case other:
            break;
    }
    return ui::Texts::tr(QStringLiteral("It could not be moved: %@"), {errorText(failure)});
}

QString message(std::int64_t movedCount, std::int64_t freedBytes, std::int64_t failedCount,
                const std::optional<std::string>& historySaveError) {
    QStringList sentences;
    // With nothing in the Trash, emptying it would get nothing back.
    sentences << (movedCount > 0
                      ? ui::Texts::tr(
                            QStringLiteral("Moved %lld items (%@) to the Trash. Empty the "
                                           "Trash to get the space back."),
                            {qlonglong{movedCount}, ui::Texts::byteCount(freedBytes)})
                      : ui::Texts::tr(QStringLiteral("Nothing was moved to the Trash.")));
    if (failedCount > 0) {
        sentences << ui::Texts::tr(QStringLiteral("%lld could not be moved and stay in the pile."),
                                   {qlonglong{failedCount}});
    }
    if (historySaveError) {
        sentences << historyFailure(*historySaveError);
    }
    return sentences.join(QLatin1Char(' '));
}

QString report(const CommitResult& result, const std::vector<std::string>& kept) {
    // The moved and failed counts come from the sizes of the vectors; the freed bytes come from
    // result.freedBytes().
    QStringList sentences{
        message(static_cast<std::int64_t>(result.moved.size()), result.freedBytes(),
                static_cast<std::int64_t>(result.failed.size()), result.saveError)};
    std::vector<std::string> stayed;
    // Paths left behind by every partial move are gathered in order into one list, so KeptText
    // words them as a single sentence.
    for (const auto& partial : result.partiallyMoved) {
        stayed.insert(stayed.end(), partial.leftBehind.begin(), partial.leftBehind.end());
    }
    if (!stayed.empty()) {
        sentences << KeptText::stayed(stayed);
    }
    if (!kept.empty()) {
        // The paths in kept come from the caller, not from result, and follow all the other
        // sentences.
        sentences << KeptText::keptByLoad(kept);
    }
    return sentences.join(QLatin1Char(' '));
}

}  // namespace tandor::PileCommit
