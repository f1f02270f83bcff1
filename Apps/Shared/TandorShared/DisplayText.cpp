/*
 * Makes hidden characters visible for display: line feeds and tabs become drawn arrows, and other
 * controls and the Unicode line and paragraph separators become their code point in angle
 * brackets.
 */
#include "TandorShared/DisplayText.hpp"

#include <algorithm>

namespace tandor::ui {
namespace {

constexpr char16_t lineFeed = u'\n';
constexpr char16_t tab = u'\t';
// Signs that the common fonts draw, unlike the Unicode control pictures.
constexpr char16_t returnSign = 0x21B5;  // "↵"
constexpr char16_t tabSign = 0x21E5;     // "⇥"
constexpr char16_t deleteCharacter = 0x7F;
constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t paragraphSeparator = 0x2029;

bool isHidden(QChar character) {
    const char16_t unit = character.unicode();
    // Hidden: controls below 0x20, delete through the C1 controls up to 0x9F, and the two
    // separators.
    return unit < 0x20 || (unit >= deleteCharacter && unit < 0xA0) || unit == lineSeparator ||
           unit == paragraphSeparator;
}

}  // namespace

QString withVisibleControls(const QString& text) {
    // Text with nothing hidden comes back as given, with no new string built.
    if (std::none_of(text.begin(), text.end(), isHidden)) {
        return text;
    }
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar character : text) {
        if (character == lineFeed) {
            shown += QChar(returnSign);
        } else if (character == tab) {
            shown += QChar(tabSign);
        } else if (isHidden(character)) {
            const QString code = QString::number(int(character.unicode()), 16).toUpper();
            // A carriage return, 0x0D, gives "D", padded to "<U+000D>".
            shown += QStringLiteral("<U+%1>").arg(code.rightJustified(4, QLatin1Char('0')));
        } else {
            shown += character;
        }
    }
    return shown;
}

}  // namespace tandor::ui
