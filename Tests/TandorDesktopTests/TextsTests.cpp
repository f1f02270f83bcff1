/*
 * Tests the app's text layer end to end: filling printf-style patterns, comparing a key's
 * placeholders with its translation's, turning finished engine sentences back into translations
 * through templates, and showing names and signs on screen and to a screen reader. It also tests
 * choosing the app's language and the translations shipped in the source tree. Each test walks a
 * table of cases and streams the failing input after the expectation, so one bad case is reported
 * without hiding the rest. Tests on the TextsInLanguage fixture switch the process-wide language,
 * and the fixture sets English back after each one. The last test parses the .ts files and holds
 * every shipped translation to its key.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <filesystem>
#include <optional>

#include "TandorShared/DisplayText.hpp"
#include "TandorShared/SpokenText.hpp"
#include "TandorShared/StringTemplates.hpp"
#include "TandorShared/TextFormat.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

using ui::StringTemplates;
namespace TextFormat = ui::TextFormat;

// One pattern, its values in order, and the filled text, or nullopt where format must refuse
// because some placeholder would read a value that was not given.
struct FormatCase {
    const char* pattern;
    QStringList args;
    std::optional<QString> expected;
};

// Numbered placeholders count from 1, so "%2$@ before %1$@" with a, b gives "b before a", while
// "%0$@", "%3$@" with two values, or an index too large to hold all give nullopt. "%%" becomes one
// percent sign, and a percent not followed by a known conversion stays as written. A value is
// inserted once and never scanned again, so "%@" given as a value stays "%@". In "%1$@ %@ %@" the
// unnumbered ones still take the first and second values, giving "a a b".
TEST(TextFormat, FillsPlaceholdersAndNeverReadsAMissingValue) {
    const std::vector<FormatCase> cases{
        {"%lld files", {"12"}, "12 files"},
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"%1$lld of %2$lld", {"3", "9"}, "3 of 9"},
        {"%d, %ld", {"1", "2"}, "1, 2"},
        {"100%% sure", {}, "100% sure"},
        {"%lld%%", {"7"}, "7%"},
        {"5% off, 50%", {}, "5% off, 50%"},
        {"%5 without dollar", {}, "%5 without dollar"},
        {"%@ stays %@", {"%@", "x"}, "%@ stays x"},
        {"%@ and %@", {"a"}, std::nullopt},
        {"%3$@", {"a", "b"}, std::nullopt},
        {"%0$@", {"a"}, std::nullopt},
        {"%99999999999$@", {"a"}, std::nullopt},
        {"%1$@ %@ %@", {"a", "b"}, "a a b"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(TextFormat::format(QString::fromUtf8(item.pattern), item.args), item.expected)
            << item.pattern;
    }
}

// A translation matches its key only when it asks for the same values. Reordering them by number
// is fine, as "Verso %2$@ da %1$@" shows for "From %@ to %@". Repeating, dropping, adding, or
// skipping a value, or using index 0, is not. An escaped "%%" counts as no placeholder at all.
TEST(TextFormat, ATranslationMustReferToTheSameValuesAsItsKey) {
    struct Case {
        const char* key;
        const char* translation;
        bool same;
    };
    const std::vector<Case> cases{
        {"%lld days ago", "%lld giorni fa", true},
        {"From %@ to %@", "Verso %2$@ da %1$@", true},
        {"Uninstall %@", "Disinstalla %1$@", true},
        {"Uninstall %@", "Disinstalla %@ %@", false},
        {"Uninstall %@", "Disinstalla %2$@", false},
        {"From %@ to %@", "Da %@", false},
        {"Plain", "Semplice %@", false},
        {"Plain", "Semplice 100%%", true},
        {"Uninstall %@", "Disinstalla %0$@", false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(TextFormat::samePlaceholders(QString::fromUtf8(item.key),
                                               QString::fromUtf8(item.translation)),
                  item.same)
            << item.key << " / " << item.translation;
    }
}

// countArgument gives the 1-based position of the first whole-number conversion. In "%@ · %lld
// files" that is 2, because the count is the second value. In "%2$@ and %1$lld" it is 1, taken
// from the explicit index. A pattern with only "%@" or "%%" has no count.
TEST(TextFormat, TheCountIsTheFirstWholeNumberValue) {
    const std::vector<std::pair<const char*, std::optional<int>>> cases{
        {"%lld items · %@", 1},     {"%@ · %lld files", 2},       {"%2$@ and %1$lld", 1},
        {"%@ of %@", std::nullopt}, {"100%% done", std::nullopt},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(TextFormat::countArgument(QString::fromUtf8(pattern)), expected) << pattern;
    }
}

TEST(TextFormat, WholeNumbersAreGroupedForTheLanguage) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const struct {
        QVariant value;
        // A reference to one of the two locales above, which outlive the loop that reads them.
        const QLocale& locale;
        const char* text;
    } cases[] = {
        {QVariant(12.0), english, "12"},
        {QVariant(12320.0), english, "12,320"},
        {QVariant(12320.0), italian, "12.320"},
        {QVariant(qint64{-1234567}), english, "-1,234,567"},
        {QVariant(2.5), english, "2.5"},
        {QVariant(QStringLiteral("12320")), english, "12320"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(TextFormat::argumentText(item.value, item.locale), QString::fromUtf8(item.text))
            << item.value.toString().toStdString();
    }
}

// A strings table for the template engine, without a .qm file.
StringTemplates makeTemplates(const QHash<QString, QString>& table) {
    // The lambda captures the table by value, so the engine keeps its own copy after the caller's
    // hash is gone. It ignores the int argument, and a missing key answers with an empty QString.
    return StringTemplates([table](const QString& key, int) { return table.value(key); });
}

// translate matches a finished English sentence against the known template keys, captures each
// value, and fills the key's translation. "Last opened 12 days ago" matches "Last opened %lld days
// ago" with 12. A number capture accepts grouping and a decimal point ("1,234.5") but not a
// leading non-digit. A captured phrase like "3 days ago" is itself translated through "%lld days
// ago". A translation with more values than its key is refused.
TEST(StringTemplates, RebuildsEngineTextsFromTheirTranslations) {
    auto templates = makeTemplates({
        {"Last opened %lld days ago", "Ultima apertura %lld giorni fa"},
        {"Last changed %@", "Ultima modifica %@"},
        {"%lld days ago", "%lld giorni fa"},
        {"From %@ to %@", "Verso %2$@ partendo da %1$@"},
        {"Uninstall %@", "Disinstalla %@ e %@"},
        {"Same email %@", "Stessa email %@"},
        {"Other %lld things", "Altre %lld cose"},
        {"Last opened 5 days ago", "Entry of its own"},
        {"Already extracted to “%@”", "Già estratto in “%@”"},
        {"To get it back: %@", "Per recuperarlo: %@"},
        {"Fonts", "Font"},
    });
    struct Case {
        const char* text;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"Last opened 12 days ago", "Ultima apertura 12 giorni fa"},
        {"Last opened 1,234.5 days ago", "Ultima apertura 1,234.5 giorni fa"},
        // A number placeholder never captures text that starts with a non-digit.
        {"Last opened x12 days ago", std::nullopt},
        // The longer literal wins, and the captured phrase is translated too.
        {"Last changed 3 days ago", "Ultima modifica 3 giorni fa"},
        {"From Downloads to Archive", "Verso Archive partendo da Downloads"},
        // A translation that asks for more values than its key is not used.
        {"Uninstall Editor", std::nullopt},
        // Only the known template keys become templates.
        {"Other 3 things", std::nullopt},
        {"Same email a%@b", "Stessa email a%@b"},
        {"Nothing like it", std::nullopt},
        // A folder's name stays as it is on the disk; a title is translated.
        {"Already extracted to “Fonts”", "Già estratto in “Fonts”"},
        {"To get it back: Fonts", "Per recuperarlo: Font"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(templates.translate(QString::fromUtf8(item.text)), item.expected) << item.text;
        // Asked again, the answer comes from the cache and is the same.
        EXPECT_EQ(templates.translate(QString::fromUtf8(item.text)), item.expected) << item.text;
    }
    // An exact table entry wins over the template result for the same sentence. Where translate
    // gives nullopt, as for "Uninstall Editor", localized shows the English sentence unchanged.
    EXPECT_EQ(templates.localized(QStringLiteral("Last opened 5 days ago")),
              QStringLiteral("Entry of its own"));
    EXPECT_EQ(templates.localized(QStringLiteral("Uninstall Editor")),
              QStringLiteral("Uninstall Editor"));
}

// With an empty table every lookup is empty, and localized falls back to its input, both for each
// template key and for a filled engine sentence. A missing translation therefore never blanks a
// text.
TEST(StringTemplates, WithoutTranslationsEveryTextIsShownUnchanged) {
    auto templates = makeTemplates({});
    // keys() is static: the engine's fixed list of template keys, the same for every instance.
    for (const QString& key : StringTemplates::keys()) {
        EXPECT_EQ(templates.localized(key), key);
    }
    EXPECT_EQ(templates.localized(QStringLiteral("Last opened 12 days ago")),
              QStringLiteral("Last opened 12 days ago"));
}

// A name is shown on one line and every character in it can be seen, so two
// names that differ only in a control are two different rows.
TEST(DisplayText, ControlsInANameShowAsSignsOfTheirOwn) {
    struct Case {
        std::string_view bytes;
        const char16_t* shown;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps the embedded NUL; a string_view built from a plain char pointer would
    // stop at it.
    const Case cases[] = {
        {"line\nbreak.txt", u"line\u21B5break.txt"},
        {"line\rbreak.txt", u"line<U+000D>break.txt"},
        {"tab\there", u"tab\u21E5here"},
        {"nul\0byte"sv, u"nul<U+0000>byte"},
        {"\x1B[31mred", u"<U+001B>[31mred"},
        {"rub\x7Fout", u"rub<U+007F>out"},
        {"next\xC2\x85line", u"next<U+0085>line"},
        {"a\u2028b\u2029c", u"a<U+2028>b<U+2029>c"},
        {"caf\u00E9 \u2014 notes.txt", u"caf\u00E9 \u2014 notes.txt"},
        {"/home/ann/Docs/two\nlines/x", u"/home/ann/Docs/two\u21B5lines/x"},
    };
    // displayPath takes raw bytes. Line feed and tab become arrow signs of their own, and other C0
    // and C1 controls, DEL, and the line and paragraph separators show as "<U+XXXX>". Printable
    // non-ASCII such as é and the em dash is left alone, and a control inside a full path is
    // marked the same way.
    for (const auto& c : cases) {
        EXPECT_EQ(ui::displayPath(c.bytes), QString::fromUtf16(c.shown)) << c.bytes;
    }
}

// A screen reader reads "·" and the arrows by their Unicode names, in the
// middle of a sentence, a picture's size as a product, and a doubled full
// stop as a pause and a dot.
TEST(SpokenText, SaysSignsAsWordsAndEachFullStopOnce) {
    struct Case {
        const char16_t* shown;
        const char16_t* spoken;
    };
    const Case cases[] = {
        {u"3 groups \u00B7 71 MB in extra copies", u"3 groups, 71 MB in extra copies"},
        {u"\u00B7 2 put back", u"2 put back"},
        {u"3 items \u00B7 12 MB, \u00B7 2 put back", u"3 items, 12 MB, 2 put back"},
        {u"\u2190 pile \u00B7 \u2192 keep \u00B7 \u2193 later \u00B7 \u2191 move",
         u"Left pile, Right keep, Down later, Up move"},
        {u"\u232B to undo.", u"Backspace to undo."},
        {u"Waiting\u2026 and so on...", u"Waiting\u2026 and so on..."},
        {u"report..pdf", u"report..pdf"},
        {u"3000\u00D72000 \u00B7 6.3 MB", u"3000 by 2000, 6.3 MB"},
    };
    // spokenText turns each middle dot into a comma pause and drops a leading one with its space.
    // It speaks arrows and the erase sign as key names and reads "×" between numbers as "by". Both
    // kinds of ellipsis, and a doubled dot inside a name, stay as written.
    for (const auto& c : cases) {
        EXPECT_EQ(ui::spokenText(QString::fromUtf16(c.shown)), QString::fromUtf16(c.spoken));
    }
    // spokenSentences joins with one space and skips empty strings. It adds a full stop where one
    // is missing and does not double an existing one. The middle dot in the last part is spoken as
    // a comma too.
    EXPECT_EQ(ui::spokenSentences({"Everything in Downloads, largest first.", "", "Needs review",
                                   "2 files \u00B7 4 MB"}),
              "Everything in Downloads, largest first. Needs review. 2 files, 4 MB");
}

// A stored "it" or "en" wins. Otherwise the first system locale with a supported language is
// taken, so a stored "fr" is ignored and "it_CH", written with an underscore, still counts as
// Italian. "en-GB" listed before "it-IT" gives English, and no supported locale gives "en".
TEST(Texts, ChoosesTheStoredLanguageElseTheSystemsElseEnglish) {
    struct Case {
        const char* stored;
        QStringList system;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"it", {"en-US"}, "it"},        {"en", {"it-IT"}, "en"},
        {"", {"it-IT", "en-US"}, "it"}, {"fr", {"de-DE", "it_CH"}, "it"},
        {"", {"de-DE", "fr-FR"}, "en"}, {"", {}, "en"},
        {"", {"en-GB", "it-IT"}, "en"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(ui::Texts::resolveLanguage(QString::fromUtf8(item.stored), item.system),
                  QString::fromUtf8(item.expected))
            << item.stored;
    }
}

// The language set through Texts is process-wide. TearDown puts English back so a test that fails
// midway in Italian leaves nothing behind for the next one.
class TextsInLanguage : public ::testing::Test {
  protected:
    void TearDown() override { ui::Texts::setLanguage(QStringLiteral("en")); }
};

// tr fills a key through the current language, and localized reaches the same Italian from the
// finished English sentence. count groups by language: 1234567 reads "1.234.567" in Italian and
// "1,234,567" in English. Switching back within the test shows that setLanguage changes every call
// at once.
TEST_F(TextsInLanguage, ItalianComesFromTheEmbeddedTranslation) {
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(ui::Texts::language(), QStringLiteral("it"));
    EXPECT_EQ(ui::Texts::tr(QStringLiteral("Last opened %lld days ago"), {12}),
              QStringLiteral("Ultima apertura 12 giorni fa"));
    EXPECT_EQ(ui::Texts::localized(QStringLiteral("Last opened 12 days ago")),
              QStringLiteral("Ultima apertura 12 giorni fa"));
    EXPECT_EQ(ui::Texts::count(1234567), QStringLiteral("1.234.567"));

    ui::Texts::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(ui::Texts::tr(QStringLiteral("Last opened %lld days ago"), {12}),
              QStringLiteral("Last opened 12 days ago"));
    EXPECT_EQ(ui::Texts::localized(QStringLiteral("Last opened 12 days ago")),
              QStringLiteral("Last opened 12 days ago"));
    EXPECT_EQ(ui::Texts::count(1234567), QStringLiteral("1,234,567"));
}

// installQtTranslations is called after each setLanguage here, and Qt's own context follows the
// language both ways.
TEST_F(TextsInLanguage, QtsOwnTextsFollowTheLanguage) {
    // The standard buttons of Qt's dialogs take their words from this context.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ui::Texts::setLanguage(QStringLiteral("it"));
    ui::Texts::installQtTranslations();
    EXPECT_EQ(cancel(), QStringLiteral("Annulla"));

    ui::Texts::setLanguage(QStringLiteral("en"));
    ui::Texts::installQtTranslations();
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// With no values, or too few, tr returns the translated pattern unfilled rather than half-filled.
// A key with no translation comes back as itself, also unfilled.
TEST_F(TextsInLanguage, TooFewValuesShowTheTextUnfilled) {
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(ui::Texts::tr(QStringLiteral("Last opened %lld days ago")),
              QStringLiteral("Ultima apertura %lld giorni fa"));
    EXPECT_EQ(ui::Texts::tr(QStringLiteral("No such key %@ %@"), {QStringLiteral("a")}),
              QStringLiteral("No such key %@ %@"));
}

// tr picks the plural form from the value at countArgument's position. In "%@ · %lld files" that
// is the second value, so {"5 KB", 1} reads "1 file". Zero reads plural in both languages, a
// double 1.0 counts as one, and 1234 reads "1.234" and plural in Italian.
TEST_F(TextsInLanguage, ACountOfOneReadsInTheSingularInBothLanguages) {
    struct Case {
        const char* language;
        const char* key;
        QVariantList args;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"en", "%lld items · %@", {1, "5 KB"}, "1 item · 5 KB"},
        {"en", "%lld items · %@", {2, "5 KB"}, "2 items · 5 KB"},
        {"en", "%lld items · %@", {0, "0 KB"}, "0 items · 0 KB"},
        // QML hands its numbers over as doubles.
        {"en", "%lld suggestions · %@", {1.0, "5 KB"}, "1 suggestion · 5 KB"},
        {"en", "%@ · %lld files", {"5 KB", 1}, "5 KB · 1 file"},
        {"en", "%@ · %lld files", {"5 KB", 3}, "5 KB · 3 files"},
        {"en",
         "Move %lld items (%@) to the Trash?",
         {1, "5 KB"},
         "Move 1 item (5 KB) to the Trash?"},
        {"en", "%lld moved into folders", {1}, "1 moved into a folder"},
        {"en", "%lld moved into folders", {2}, "2 moved into folders"},
        {"en", "Swipe review", {}, "Swipe review"},
        {"it", "%lld items · %@", {1, "5 KB"}, "1 elemento · 5 KB"},
        {"it", "%lld items · %@", {0, "0 KB"}, "0 elementi · 0 KB"},
        {"it", "%lld items · %@", {1234, "5 KB"}, "1.234 elementi · 5 KB"},
        {"it",
         "Move %lld items (%@) to the Trash?",
         {1, "5 KB"},
         "Spostare 1 elemento (5 KB) nel Cestino?"},
        {"it", "· %lld put back", {1}, "· 1 ripristinato"},
        {"it", "· %lld put back", {2}, "· 2 ripristinati"},
        {"it", "%lld moved into folders", {1}, "1 spostato in una cartella"},
        // A key without plural forms keeps its one translation for any count.
        {"it", "Restore All (%lld)", {1}, "Ripristina tutti (1)"},
        {"it", "Restore All (%lld)", {2}, "Ripristina tutti (2)"},
    };
    // Languages alternate from case to case; each case sets its own, and TearDown restores English
    // at the end.
    for (const auto& item : cases) {
        ui::Texts::setLanguage(QString::fromUtf8(item.language));
        EXPECT_EQ(ui::Texts::tr(QString::fromUtf8(item.key), item.args),
                  QString::fromUtf8(item.expected))
            << item.language << ": " << item.key;
    }
}

// Texts that show a count of one or two: every word that agrees with a count
// agrees with it, and a text with several counts lets no word depend on one.
// Engine sentences are English as the engines write them and read in Italian
// through their templates.
TEST_F(TextsInLanguage, WordsAgreeWithACountOfOneAndOfTwo) {
    // tr fills a key with values; engine passes a finished English sentence to localized, which
    // must find a template for it.
    enum class Through { tr, engine };
    struct Case {
        const char* language;
        Through through;
        const char* key;
        QVariantList args;
        const char* expected;
    };
    // Keys with three and four counts. countArgument names only the first, so the text after it
    // must read right for any number, as the expected texts for 1 and 2 show.
    const char* const pile = "%lld on the pile (%@) · %lld kept · %lld for later";
    const char* const pileAndBack =
        "%lld on the pile (%@) · %lld kept · %lld for later · %lld taken back";
    const std::vector<Case> cases{
        {"en", Through::tr, pile, {1, "2 MB", 1, 1}, "1 on the pile (2 MB) · 1 kept · 1 for later"},
        {"en",
         Through::tr,
         pileAndBack,
         {2, "2 MB", 2, 2, 2},
         "2 on the pile (2 MB) · 2 kept · 2 for later · 2 taken back"},
        {"it",
         Through::tr,
         pile,
         {1, "2 MB", 1, 1},
         "1 nella pila (2 MB) · tenuti: 1 · per dopo: 1"},
        {"it",
         Through::tr,
         pileAndBack,
         {1, "2 MB", 1, 1, 1},
         "1 nella pila (2 MB) · tenuti: 1 · per dopo: 1 · annullati: 1"},
        {"it",
         Through::tr,
         pileAndBack,
         {2, "2 MB", 2, 2, 2},
         "2 nella pila (2 MB) · tenuti: 2 · per dopo: 2 · annullati: 2"},
        {"it",
         Through::engine,
         "Most recent change 1 days ago (Jun 14, 2025)",
         {},
         "Modifica più recente 1 giorno fa (Jun 14, 2025)"},
        {"it",
         Through::engine,
         "Most recent change 2 days ago (Jun 13, 2025)",
         {},
         "Modifica più recente 2 giorni fa (Jun 13, 2025)"},
        {"it",
         Through::engine,
         "Last opened 3 days ago (most recent; dates known for 1 of 2 items)",
         {},
         "Ultima apertura 3 giorni fa (il più recente; date note per 1 elemento su 2)"},
        {"it",
         Through::engine,
         "Last opened 3 days ago (most recent; dates known for 2 of 3 items)",
         {},
         "Ultima apertura 3 giorni fa (il più recente; date note per 2 elementi su 3)"},
        {"it",
         Through::engine,
         "App 5 MB, 1 leftover item 2 MB",
         {},
         "App 5 MB, 1 elemento residuo 2 MB"},
        {"it",
         Through::engine,
         "App 5 MB, 2 leftover items 2 MB",
         {},
         "App 5 MB, 2 elementi residui 2 MB"},
        {"it",
         Through::engine,
         "1 of them matched by name only: check they are not used by another app",
         {},
         "1 trovato solo per nome: controlla che non lo usi un'altra app"},
        {"it",
         Through::engine,
         "2 of them matched by name only: check they are not used by another app",
         {},
         "2 trovati solo per nome: controlla che non li usi un'altra app"},
        {"it", Through::engine, "You put back 1 of them", {}, "Ne hai ripristinato 1"},
        {"it", Through::engine, "You put back 2 of them", {}, "Ne hai ripristinati 2"},
        {"it",
         Through::engine,
         "1 groups of files with identical content (same size and SHA-256)",
         {},
         "1 gruppo di file con contenuto identico (stessa dimensione e SHA-256)"},
        {"it",
         Through::engine,
         "2 groups of files with identical content (same size and SHA-256)",
         {},
         "2 gruppi di file con contenuto identico (stessa dimensione e SHA-256)"},
        {"it",
         Through::engine,
         "1 groups of photos that look alike, compared on this computer by their image "
         "fingerprints",
         {},
         "1 gruppo di foto simili, confrontate su questo computer in base alla loro impronta "
         "visiva"},
        {"it",
         Through::engine,
         "2 groups of photos that look alike, compared on this computer by their image "
         "fingerprints",
         {},
         "2 gruppi di foto simili, confrontate su questo computer in base alla loro impronta "
         "visiva"},
        // The engines write "1 days ago"; English reads it in the singular.
        {"en",
         Through::engine,
         "Most recent change 1 days ago (2025-06-14)",
         {},
         "Most recent change 1 day ago (2025-06-14)"},
        {"en",
         Through::engine,
         "Most recent change 2 days ago (2025-06-13)",
         {},
         "Most recent change 2 days ago (2025-06-13)"},
        // Otherwise in English the engines' own sentences are shown as they are
        // written.
        {"en", Through::engine, "You put back 1 of them", {}, "You put back 1 of them"},
        {"en",
         Through::engine,
         "App 5 MB, 1 leftover item 2 MB",
         {},
         "App 5 MB, 1 leftover item 2 MB"},
    };
    // Comparing std::string rather than QString prints the actual text readably when a case fails.
    for (const auto& item : cases) {
        ui::Texts::setLanguage(QString::fromUtf8(item.language));
        const QString key = QString::fromUtf8(item.key);
        const QString shown =
            item.through == Through::tr ? ui::Texts::tr(key, item.args) : ui::Texts::localized(key);
        EXPECT_EQ(shown.toStdString(), item.expected) << item.language << ": " << item.key;
    }
}

// bytes uses the language's word: "0 byte" and "999 byte" in Italian, "0 bytes" and "1 byte" in
// English. 1500 reads "1.5 KB", with a dot even in Italian. An engine sentence carrying a byte
// count is translated in Italian, but in English "1 bytes" stays as the engine wrote it.
TEST_F(TextsInLanguage, ByteCountsAreWordsOfTheLanguage) {
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(ui::Texts::bytes(0), QStringLiteral("0 byte"));
    EXPECT_EQ(ui::Texts::bytes(999), QStringLiteral("999 byte"));
    EXPECT_EQ(ui::Texts::bytes(1500), QStringLiteral("1.5 KB"));
    // Engine sentences that carry a byte count read in Italian too.
    EXPECT_EQ(ui::Texts::localized(QStringLiteral("It takes 12 bytes today")),
              QStringLiteral("Oggi occupa 12 byte"));
    ui::Texts::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(ui::Texts::bytes(0), QStringLiteral("0 bytes"));
    EXPECT_EQ(ui::Texts::bytes(1), QStringLiteral("1 byte"));
    EXPECT_EQ(ui::Texts::localized(QStringLiteral("It takes 1 bytes today")),
              QStringLiteral("It takes 1 bytes today"));
}

// Each message of a .ts file: its key and its translations (one, or one per
// plural form), and whether it was marked unfinished.
struct ShippedMessage {
    QString key;
    QStringList translations;
    bool unfinished = false;
};

// Streams a .ts file from the source tree. Each message element starts a new entry, and its
// numerus attribute decides whether the translation element's text is taken or its numerusform
// children are. A failed open is recorded without returning, so the caller also sees the empty
// result.
QList<ShippedMessage> shippedMessages(const char* name) {
    const auto source = std::filesystem::path(TANDOR_SOURCE_DIR) / "Apps" / "Shared" / name;
    QFile file(QString::fromStdString(source.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << source;
    QXmlStreamReader reader(&file);
    QList<ShippedMessage> messages;
    bool plural = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == u"message") {
            messages.append(ShippedMessage{});
            // Reset at every message, so one plural message does not make the next one plural.
            plural = reader.attributes().value(QStringLiteral("numerus")) == u"yes";
        } else if (reader.name() == u"source") {
            // Relies on each source element sitting inside a message, as the .ts format nests
            // them; back() then names the entry just started.
            messages.back().key = reader.readElementText();
        } else if (reader.name() == u"translation") {
            // The unfinished mark sits on the translation element in both kinds of message; a
            // plural one's forms follow as numerusform children.
            messages.back().unfinished =
                reader.attributes().value(QStringLiteral("type")) == u"unfinished";
            // readElementText fails on child elements by default, so for a plural message it is
            // skipped and the reader goes on into the numerusform children.
            if (!plural) {
                messages.back().translations.append(reader.readElementText());
            }
        } else if (reader.name() == u"numerusform") {
            messages.back().translations.append(reader.readElementText());
        }
    }
    // Catches malformed XML, which would otherwise just end the loop early with a short list.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return messages;
}

// Every translation shipped must be filled in and refer to the same values as
// its key; otherwise the English text would silently take its place. Plural
// forms follow a count, and only texts with a count have them.
TEST(Texts, EveryTranslationIsCompleteAndKeepsItsPlaceholders) {
    // tandor_it.ts is read first and its keys gathered, so each English message can be checked
    // against them; swapping the names in the list would make every English key fail.
    QStringList italianKeys;
    for (const char* name : {"tandor_it.ts", "tandor_en.ts"}) {
        const auto messages = shippedMessages(name);
        EXPECT_FALSE(messages.isEmpty()) << name;
        for (const auto& message : messages) {
            const std::string key = message.key.toStdString();
            EXPECT_FALSE(message.unfinished) << name << ": " << key;
            EXPECT_FALSE(message.translations.isEmpty()) << name << ": " << key;
            // More than one form only makes sense where the key has a count to choose it by;
            // countArgument's optional tests true only then.
            if (message.translations.size() > 1) {
                EXPECT_TRUE(TextFormat::countArgument(message.key)) << name << ": " << key;
            }
            for (const QString& translation : message.translations) {
                EXPECT_FALSE(translation.isEmpty()) << name << ": " << key;
                EXPECT_TRUE(TextFormat::samePlaceholders(message.key, translation))
                    << name << ": " << key << " / " << translation.toStdString();
            }
            if (QString::fromUtf8(name) == u"tandor_it.ts") {
                italianKeys.append(message.key);
            } else {
                // Every message of the English file must also be a key of the Italian file.
                EXPECT_TRUE(italianKeys.contains(message.key)) << "not a key: " << key;
            }
        }
    }
}

}  // namespace
}  // namespace tandor
