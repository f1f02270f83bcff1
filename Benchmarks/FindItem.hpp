#pragma once

#include <QQuickItem>
#include <QString>

namespace tandor::bench {

// The first visible item of that object name at or under root, or null.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root == nullptr) {
        return nullptr;
    }
    if (root->objectName() == name && root->isVisible()) {
        return root;
    }
    for (auto* child : root->childItems()) {
        if (auto* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace tandor::bench
