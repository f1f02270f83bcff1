/*
 * Translates English texts that were built from templates. keys() lists the templates. On the
 * first translate call, buildTable turns each template whose translation is usable into an
 * anchored regular expression, longest literal text first. translate tries the text against each
 * expression in turn. It localizes the captured values, except names, through localized, which can
 * recurse into translate. It then fills the translation, or its plural form from formatFor.
 * Results are cached under a mutex. A text that matched nothing is cached as itself.
 */
#include "TandorShared/StringTemplates.hpp"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>

#include "TandorShared/TextFormat.hpp"

namespace tandor::ui {
namespace {

const QRegularExpression& placeholderPattern() {
    // Group 2 is the placeholder's kind, which decides how buildTable captures it. An optional
    // positional "N$" may come before it.
    static const QRegularExpression pattern(QStringLiteral("%(\\d+\\$)?(@|lld|ld|d)"));
    return pattern;
}

// Counts the grapheme boundaries after the start, one per user-perceived character, so combining
// marks and surrogate pairs do not add weight.
qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

bool hasLetter(const QString& text) {
    // Whole code points are tested, so letters outside the Basic Multilingual Plane count.
    const auto codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(),
                       [](char32_t point) { return QChar::isLetter(point); });
}

// The values of a template that stand for names from the disk or from the
// user (folders, apps, extensions, addresses), by their order in the key.
// They are shown as they are: a folder called "Fonts" must not read as the
// translated kind title.
QList<int> nameValues(const QString& key) {
    // The numbers are 1-based placeholder positions, which match the capture group numbers in
    // translate. Example: ".%@ files in %@" keeps both the extension and the folder unchanged.
    static const QHash<QString, QList<int>> names{
        {QStringLiteral("%@ is installed"), {1}},
        {QStringLiteral("Already extracted to “%@”"), {1}},
        {QStringLiteral("Project “%@” last changed %lld days ago"), {1}},
        {QStringLiteral("App %@, %lld leftover %@ %@"), {1}},
        {QStringLiteral("Version %@, %@"), {1}},
        {QStringLiteral("Uninstall %@"), {1}},
        {QStringLiteral("You moved %lld .%@ files from %@ to the Trash in the last %lld months "
                        "(%@)"),
         {2, 3}},
        {QStringLiteral(".%@ files in %@"), {1, 2}},
        {QStringLiteral(".%@ files in %@ not opened for %lld days"), {1, 2}},
        {QStringLiteral(".%@ files in %@ older than %lld days"), {1, 2}},
        {QStringLiteral("items in %@"), {1}},
        {QStringLiteral("items in %@ not opened for %lld days"), {1}},
        {QStringLiteral("items in %@ older than %lld days"), {1}},
        {QStringLiteral("Same phone number ending in %@"), {1}},
        {QStringLiteral("Same email %@"), {1}},
    };
    // Unlisted keys give an empty list, so every value is localized.
    return names.value(key);
}

// The whole number an English text shows ("1", "1,234"); -1 for none.
int capturedCount(const QString& value) {
    // Example: "1,234" loses its commas and reads as 1234. "2.5" truncates to 2. Values past
    // INT_MAX are clamped, and anything that is not a finite number gives -1.
    bool isNumber = false;
    const double number = QString(value).remove(u',').toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number)) {
        return -1;
    }
    return static_cast<int>(std::min(std::trunc(number), double(INT_MAX)));
}

}  // namespace

const QStringList& StringTemplates::keys() {
    // Ties in literal length keep this order, since buildTable sorts stably.
    static const QStringList list{
        QStringLiteral("Last changed %@"),
        QStringLiteral("%lld days ago"),
        QStringLiteral("%lld months ago"),
        QStringLiteral("%lld years ago"),
        QStringLiteral("%lld bytes"),
        QStringLiteral("%lld %@, %@ on disk"),
        QStringLiteral("%lld item, %@ on disk"),
        QStringLiteral("%lld items, %@ on disk"),
        QStringLiteral("%@ is installed"),
        QStringLiteral("Most recent change %lld days ago (%@)"),
        QStringLiteral("To get it back: %@"),
        QStringLiteral("Folder with %lld file"),
        QStringLiteral("Folder with %lld files"),
        QStringLiteral("Not changed for over %lld months. Tandor cannot tell whether you still "
                       "need it."),
        QStringLiteral("Already extracted to “%@”"),
        QStringLiteral("Project “%@” last changed %lld days ago"),
        QStringLiteral("%lld groups of photos that look alike, compared on this computer by their "
                       "image fingerprints"),
        QStringLiteral("%lld groups of files with identical content (same size and SHA-256)"),
        QStringLiteral("Last opened %lld days ago"),
        QStringLiteral("%@ (the most recent of %lld items)"),
        QStringLiteral("%@ (most recent; dates known for %lld of %lld items)"),
        QStringLiteral("App %@, %lld leftover %@ %@"),
        QStringLiteral("Version %@, %@"),
        QStringLiteral("Uninstall %@"),
        QStringLiteral("%lld of them matched by name only: check they are not used by another "
                       "app"),
        QStringLiteral("Today it would pick %lld %@, %@"),
        QStringLiteral("%lld more match but were opened recently, so they stay"),
        QStringLiteral("%lld more matches but was opened recently, so it stays"),
        QStringLiteral("You cleaned it on %lld different days, %@ in total"),
        QStringLiteral("You moved %lld .%@ files from %@ to the Trash in the last %lld months "
                       "(%@)"),
        QStringLiteral("You put back %lld of them"),
        QStringLiteral("It takes %@ today"),
        QStringLiteral("%@ It grows back, so a weekly check keeps it small."),
        QStringLiteral(".%@ files in %@"),
        QStringLiteral("%@, put %@ in the pile for review."),
        QStringLiteral(".%@ files in %@ not opened for %lld days"),
        QStringLiteral(".%@ files in %@ older than %lld days"),
        QStringLiteral("items in %@"),
        QStringLiteral("items in %@ not opened for %lld days"),
        QStringLiteral("items in %@ older than %lld days"),
        QStringLiteral("From %@ to %@"),
        QStringLiteral("It now catches %@, but you approved about %@."),
        QStringLiteral("%@ takes %@."),
        QStringLiteral("Same phone number ending in %@"),
        QStringLiteral("Same email %@"),
    };
    return list;
}

StringTemplates::StringTemplates(Lookup lookup) : lookup_(std::move(lookup)) {
}

void StringTemplates::buildTable() {
    struct Weighted {
        Entry entry;
        qsizetype weight = 0;
    };
    QList<Weighted> weighted;
    for (const QString& key : keys()) {
        // A null string means the lookup has no translation, and the key is skipped.
        const QString translation = lookup_(key, -1);
        if (translation.isNull()) {
            continue;
        }
        // A translation that names other values than its key would show the
        // wrong value or read a missing one: the English text is shown instead.
        if (!TextFormat::samePlaceholders(key, translation)) {
            continue;
        }
        // Example: "%lld days ago" becomes ^([0-9][0-9.,]*) days ago$. A %@ becomes a lazy (.+?),
        // so later literal text can still match.
        QString pattern = QStringLiteral("^");
        QString literal;
        qsizetype previousEnd = 0;
        bool any = false;
        auto matches = placeholderPattern().globalMatch(key);
        while (matches.hasNext()) {
            const auto match = matches.next();
            any = true;
            const QString piece = key.mid(previousEnd, match.capturedStart() - previousEnd);
            literal += piece;
            pattern += QRegularExpression::escape(piece);
            pattern += match.captured(2) == u"@" ? QStringLiteral("(.+?)")
                                                 : QStringLiteral("([0-9][0-9.,]*)");
            previousEnd = match.capturedEnd();
        }
        // A key with no placeholder has nothing to capture and is left out.
        if (!any) {
            continue;
        }
        const QString rest = key.mid(previousEnd);
        literal += rest;
        pattern += QRegularExpression::escape(rest) + QStringLiteral("$");
        // A pattern made only of placeholders, spaces and punctuation would match almost any text.
        if (!hasLetter(literal)) {
            continue;
        }
        QRegularExpression expression(pattern);
        if (!expression.isValid()) {
            continue;
        }
        // The count is the capture group of the template's count argument, or 0 when it has none.
        // The weight is the literal text's length in graphemes.
        weighted.append({{expression, key, translation, nameValues(key),
                          TextFormat::countArgument(key).value_or(0)},
                         graphemeCount(literal)});
    }
    // Longest literal first, so "3 items, 5 MB on disk" matches "%lld items, %@ on disk" before
    // the looser "%lld %@, %@ on disk".
    std::stable_sort(weighted.begin(), weighted.end(),
                     [](const Weighted& a, const Weighted& b) { return a.weight > b.weight; });
    for (auto& item : weighted) {
        table_.append(std::move(item.entry));
    }
}

std::optional<QString> StringTemplates::translate(const QString& text) {
    // The table is built exactly once, even when threads call in together.
    std::call_once(built_, [this] { buildTable(); });
    {
        const std::lock_guard lock(cacheMutex_);
        const auto cached = cache_.constFind(text);
        if (cached != cache_.constEnd()) {
            // A cached value equal to its text records that nothing matched.
            if (*cached == text) {
                return std::nullopt;
            }
            return *cached;
        }
    }
    // The lock is not held while matching, so the nested translate calls made by localized can
    // take it. Two threads may compute the same text, and both insert the same result.
    std::optional<QString> result;
    for (const Entry& entry : std::as_const(table_)) {
        const auto match = entry.pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        QStringList values;
        for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
            const QString value = match.captured(group);
            // A value such as "3 days ago" inside "Last changed %@" is itself translated through
            // its own template.
            values.append(entry.names.contains(group) ? value : localized(value));
        }
        result = TextFormat::format(formatFor(entry, match), values);
        break;
    }
    const std::lock_guard lock(cacheMutex_);
    cache_.insert(text, result.value_or(text));
    return result;
}

QString StringTemplates::formatFor(const Entry& entry, const QRegularExpressionMatch& match) const {
    // With no count argument, the translation found at build time is used.
    if (entry.count == 0) {
        return entry.format;
    }
    // The captured count selects the plural form. A value that is not a number passes -1, the same
    // as the lookup made without a count.
    const QString form = lookup_(entry.key, capturedCount(match.captured(entry.count)));
    // A plural form that names other values than its key is not used.
    if (form.isNull() || !TextFormat::samePlaceholders(entry.key, form)) {
        return entry.format;
    }
    return form;
}

// The whole value is looked up first, as a plain text. Otherwise it is tried as a template, and
// left unchanged when neither matches.
QString StringTemplates::localized(const QString& text) {
    const QString entry = lookup_(text, -1);
    if (!entry.isNull()) {
        return entry;
    }
    return translate(text).value_or(text);
}

}  // namespace tandor::ui
