#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QTest>
#include <QVariant>
#include <algorithm>
#include <memory>

#include "Support/BackgroundPool.hpp"

// Finding and clicking the items of a real window, as a person would, and
// loading pictures as an Image does.
namespace tandor::testing {

// The visible items of this object name anywhere in the visual tree.
inline QList<QQuickItem*> visibleItems(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    if (root == nullptr || !root->isVisible()) {
        return found;
    }
    if (root->objectName() == name) {
        found.append(root);
    }
    for (auto* child : root->childItems()) {
        found.append(visibleItems(child, name));
    }
    return found;
}

// The first visible item of this object name, or null.
inline QQuickItem* firstVisibleItem(QQuickItem* root, const QString& name) {
    const auto found = visibleItems(root, name);
    return found.isEmpty() ? nullptr : found.front();
}

// The first visible item whose property `key` is value, or null.
inline QQuickItem* firstVisibleItemWith(QQuickItem* root, const char* key, const QVariant& value) {
    if (root == nullptr || !root->isVisible()) {
        return nullptr;
    }
    if (root->property(key) == value) {
        return root;
    }
    for (auto* child : root->childItems()) {
        if (auto* found = firstVisibleItemWith(child, key, value)) {
            return found;
        }
    }
    return nullptr;
}

// Whether every visible item of this name shows at its full opacity: what
// faded it in has ended.
inline bool allFadedIn(QQuickItem* root, const QString& name) {
    const auto items = visibleItems(root, name);
    return std::all_of(items.begin(), items.end(),
                       [](const QQuickItem* item) { return item->opacity() == 1; });
}

// Whether the window draws a frame within ten seconds: all that changed
// before has been laid out by then.
inline bool drawsAFrame(QQuickWindow* window) {
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    return frames.wait(10'000);
}

// Whether the window draws a frame with every list row whole. A list makes
// the rows past its visible ones between frames, and places each in the view
// before its bindings have run: such a row has neither its place nor its
// texts yet, and a frame may start the next one.
inline bool drawsAFrameWithRowsWhole(QQuickWindow* window) {
    const QQmlEngine* engine = qmlEngine(window);
    QQmlIncubationController* rows = engine != nullptr ? engine->incubationController() : nullptr;
    const auto whole = [rows] { return rows == nullptr || rows->incubatingObjectCount() == 0; };
    do {
        if (!QTest::qWaitFor(whole, 10'000) || !drawsAFrame(window)) {
            return false;
        }
    } while (!whole());
    return true;
}

// Whether the application's background work has ended within ten seconds,
// what it sent back delivered and drawn: a result may start more work, so
// until a frame leaves none running.
inline bool backgroundWorkDone(QQuickWindow* window) {
    const auto idle = [] { return BackgroundPool::shared()->waitForDone(0); };
    do {
        if (!QTest::qWaitFor(idle, 10'000) || !drawsAFrame(window)) {
            return false;
        }
    } while (!idle());
    return true;
}

// Whether the item shows whole, uncut by the nearest ancestor that clips it
// (a disclosure easing open, say).
inline bool showsWhole(QQuickItem* item) {
    QQuickItem* clipping = item->parentItem();
    while (clipping != nullptr && !clipping->clip()) {
        clipping = clipping->parentItem();
    }
    return clipping == nullptr || clipping->mapRectToScene(clipping->boundingRect())
                                      .contains(item->mapRectToScene(item->boundingRect()));
}

// Whether the last visible item of this name shows whole within ten seconds,
// and a frame is drawn: the disclosure that holds it has eased open.
inline bool openedWhole(QQuickItem* root, const QString& name) {
    return QTest::qWaitFor(
               [&] {
                   const auto items = visibleItems(root, name);
                   return !items.isEmpty() && showsWhole(items.back());
               },
               10'000) &&
           drawsAFrame(root->window());
}

// Every object of the window: the items of its visual tree from the top, the
// popups' too, and each item's objects (a popup, a shortcut), which a loaded
// item or a popup's content does not have the window own.
inline QList<QObject*> windowObjects(QQuickWindow* window) {
    QQuickItem* top = window->contentItem();
    while (top->parentItem() != nullptr) {
        top = top->parentItem();
    }
    QSet<QObject*> seen;
    QList<QObject*> all;
    QList<QObject*> pending{window, top};
    while (!pending.isEmpty()) {
        QObject* object = pending.takeFirst();
        if (object == nullptr || seen.contains(object)) {
            continue;
        }
        seen.insert(object);
        all.append(object);
        pending.append(object->children());
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems()) {
                pending.append(child);
            }
        }
        if (object->inherits("QQuickPopup")) {
            if (auto* content = object->property("contentItem").value<QQuickItem*>()) {
                pending.append(content->parentItem());
            }
        }
    }
    return all;
}

// The popup (menu, dialog, sheet) that shows item, or null.
inline QObject* popupOf(QQuickItem* item) {
    for (QQuickItem* level = item; level != nullptr; level = level->parentItem()) {
        for (QObject* owner = level; owner != nullptr; owner = owner->parent()) {
            if (owner->inherits("QQuickPopup")) {
                return owner;
            }
        }
    }
    return nullptr;
}

// Whether the popup that shows item has opened, its enter transition run to
// the end and its content laid out, within ten seconds. Clicks before may
// miss.
// A popup that closes and goes away meanwhile has not opened.
inline bool popupOpened(QQuickItem* item) {
    const QPointer<QObject> popup = popupOf(item);
    const QPointer<QQuickItem> shown = item;
    return popup != nullptr &&
           QTest::qWaitFor(
               [&popup] { return popup == nullptr || popup->property("opened").toBool(); },
               10'000) &&
           popup != nullptr && shown != nullptr && drawsAFrame(shown->window());
}

// The visible menu entry of this object name, once its menu has opened; null
// when none shows within ten seconds.
inline QQuickItem* openedMenuEntry(QQuickItem* root, const QString& name) {
    QQuickItem* found = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            found = firstVisibleItem(root, name);
            return found != nullptr;
        },
        10'000));
    return found != nullptr && popupOpened(found) ? found : nullptr;
}

// The first visible item whose "text" property is this text.
inline QQuickItem* itemWithText(QQuickItem* root, const QString& text) {
    if (root == nullptr || !root->isVisible()) {
        return nullptr;
    }
    if (root->property("text").toString() == text) {
        return root;
    }
    for (auto* child : root->childItems()) {
        if (auto* found = itemWithText(child, text)) {
            return found;
        }
    }
    return nullptr;
}

// A click at the item's centre, through its window.
inline void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible());
    const QPointF center = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(target->window(), button, {}, center.toPoint());
}

// A click, then a frame drawn: the view has followed it and laid it out.
inline void clickAndSettle(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    QQuickWindow* window = target->window();
    click(target);
    EXPECT_TRUE(drawsAFrame(window));
}

// Shows source in a new Image described by imageQml, waits for it to load, and
// gives the size of the picture it got. The wait is long: a picture is made by
// workers and helper programs that a loaded machine starts late.
inline QSize loadedImageSize(QQmlEngine& engine, const QByteArray& imageQml,
                             const QString& source) {
    QQmlComponent component(&engine);
    component.setData(imageQml, {});
    std::unique_ptr<QObject> image(component.create());
    if (!image) {
        ADD_FAILURE() << component.errorString().toStdString();
        return {};
    }
    image->setProperty("source", source);
    const bool loaded = QTest::qWaitFor(
        [&] {
            return image->property("status").toInt() != 2; /* Image.Loading */
        },
        60'000);
    EXPECT_TRUE(loaded) << source.toStdString();
    EXPECT_EQ(image->property("status").toInt(), 1) << source.toStdString();  // Image.Ready
    return {image->property("implicitWidth").toInt(), image->property("implicitHeight").toInt()};
}

}  // namespace tandor::testing
