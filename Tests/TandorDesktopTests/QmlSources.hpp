#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <vector>

namespace tandor::testing {

// A QML file of the application and its text.
struct QmlSource {
    QString path;
    QString text;
};

// Every QML file of the application, for the tests that check all of them,
// so that a new file joins them.
inline std::vector<QmlSource> qmlSources() {
    std::vector<QmlSource> sources;
    QDirIterator files(QStringLiteral(TANDOR_SOURCE_DIR "/Apps"), {QStringLiteral("*.qml")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        sources.push_back({file.fileName(), QString::fromUtf8(file.readAll())});
    }
    return sources;
}

}  // namespace tandor::testing
