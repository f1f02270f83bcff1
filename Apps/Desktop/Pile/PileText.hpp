#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The pile's own words, for every screen that says what joined it or left it.
namespace tandor::PileText {

// What one addition to the pile is told as: its name ("Krita") and its
// figures ("4 items, 129.4 MB"). Its undo tells the same words.
struct Words {
    QString name;
    QString figures;
};

// "%@, %@, on the pile" and "%@, %@, off the pile" with the words.
QString onThePile(const Words& words);
QString offThePile(const Words& words);
// "%@, %@, off the pile": the names shown, joined, and their bytes.
QString offThePile(const QStringList& names, std::int64_t bytes);

}  // namespace tandor::PileText
