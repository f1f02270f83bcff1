#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string_view>

// The two ways text from the engines reaches the screen.
namespace tandor::ui {

// The text with each character that would break a name over lines or hide in
// it shown as a sign of its own: a line feed as "↵", a tab as "⇥", and the
// other controls and the line and paragraph separators by their code point
// ("<U+000D>").
QString withVisibleControls(const QString& text);

// A path or file name (raw bytes) for display only: the bytes themselves stay
// in C++ and never come back from this text, in which controls are visible.
inline QString displayPath(std::string_view bytes) {
    return withVisibleControls(
        QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

// Text the engines wrote in UTF-8 (titles, messages, error sentences).
inline QString fromEngine(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A name the engines took from a file name or a desktop entry (an
// application's), for display only, with its controls visible.
inline QString displayName(std::string_view utf8) {
    return withVisibleControls(fromEngine(utf8));
}

}  // namespace tandor::ui
