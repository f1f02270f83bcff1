#include "TandorShared/SpokenText.hpp"

#include <QRegularExpression>
#include <array>
#include <utility>

#include "TandorShared/Texts.hpp"

namespace tandor::ui {
namespace {

// The signs of the keys the screens show, and the words a screen reader says
// for them.
const std::array<std::pair<QChar, const char*>, 5> keySigns{{
    {QChar(0x2190), "Left"},       // text key: ←
    {QChar(0x2192), "Right"},      // text key: →
    {QChar(0x2191), "Up"},         // text key: ↑
    {QChar(0x2193), "Down"},       // text key: ↓
    {QChar(0x232B), "Backspace"},  // text key: ⌫
}};

bool endsSentence(const QString& text) {
    static const QRegularExpression end(QStringLiteral("[.!?\u2026:]$"));
    return end.match(text).hasMatch();
}

}  // namespace

QString spokenText(const QString& text) {
    static const QRegularExpression openingDot(QStringLiteral("^\\s*\u00B7\\s*"));
    // With a comma before it when parts were joined with one.
    static const QRegularExpression dot(QStringLiteral("[\\s,]*\u00B7\\s*"));
    // Two full stops that end a sentence, never an ellipsis's three.
    static const QRegularExpression doubleStop(QStringLiteral("(?<!\\.)\\.\\.(?=\\s|$)"));
    // A picture's size, "3000×2000": "3000 times 2000" says a product.
    static const QRegularExpression by(QStringLiteral("(?<=\\d)\\s*\u00D7\\s*(?=\\d)"));
    QString spoken = text;
    spoken.remove(openingDot);
    spoken.replace(dot, QStringLiteral(", "));
    spoken.replace(doubleStop, QStringLiteral("."));
    if (spoken.contains(QChar(0x00D7))) {
        spoken.replace(by, QStringLiteral(" %1 ").arg(Texts::tr(QStringLiteral("by"))));
    }
    for (const auto& [sign, name] : keySigns) {
        if (spoken.contains(sign)) {
            spoken.replace(sign, Texts::tr(QString::fromLatin1(name)));
        }
    }
    return spoken;
}

QString spokenSentences(const QStringList& parts) {
    QString spoken;
    for (const QString& part : parts) {
        const QString sentence = part.trimmed();
        if (sentence.isEmpty()) {
            continue;
        }
        if (!spoken.isEmpty()) {
            spoken += endsSentence(spoken) ? QStringLiteral(" ") : QStringLiteral(". ");
        }
        spoken += sentence;
    }
    return spokenText(spoken);
}

}  // namespace tandor::ui
