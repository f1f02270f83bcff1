/*
 * Loads BrowseView.qml from the resources into a real window and checks that Qt prints no QML
 * warnings. The first test drives the view through no tree, a tree with a hover, a nested folder,
 * a hidden map and a cleared tree. The second right-clicks a folder's list row and then its map
 * bar, checks that neither click navigates, and picks the menu's add-to-pile entry each time. The
 * BrowseState under test is the one the view exposes as its "browse" property.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

#include "Browse/BrowseState.hpp"
#include "Browse/DiskMapGeometry.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::browse_view_loading_tests {
namespace {

using testing::fileNode;
using testing::folderNode;

// Shows the Browse view in a window, with or without a tree, and requires that
// Qt says nothing about it.
TEST(BrowseViewLoading, LoadsWithoutAWarningWithAndWithoutATree) {
    // Declared first, so they are destroyed last, after the engine and the view.
    const testing::SettingsFolder settings;
    const testing::FixtureHome home;
    const testing::QmlWarnings warnings;
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tandor/Browse/BrowseView.qml")));
    // The test owns the root object. The window only becomes its visual parent through
    // setParentItem.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* view = qobject_cast<QQuickItem*>(object.get());
    ASSERT_NE(view, nullptr);

    QQuickWindow window;
    window.resize(900, 620);
    view->setParentItem(window.contentItem());
    view->setSize(window.size());
    window.show();
    // Lets the view lay itself out and run its bindings before the state is read.
    QCoreApplication::processEvents();

    auto* browse = view->property("browse").value<BrowseState*>();
    ASSERT_NE(browse, nullptr);
    EXPECT_FALSE(browse->hasTree());

    std::vector<FileNodePtr> children;
    // Twelve files of 1000 to 12000 bytes plus Projects at 120000 bytes, enough rows to fill the
    // list and several depths for the map.
    for (int i = 0; i < 12; ++i) {
        children.push_back(fileNode("/home/me/file " + std::to_string(i), 1000 * (i + 1)));
    }
    children.push_back(folderNode(
        "/home/me/Projects",
        {fileNode("/home/me/Projects/a.iso", 90000),
         folderNode("/home/me/Projects/src", {fileNode("/home/me/Projects/src/m", 30000)})}));
    browse->setRoot(folderNode("/home/me", std::move(children)));
    // cells()[1] is the first bar below the focus, so the hover comes from the map.
    browse->hoverFromMap(browse->cells()[1]);
    QCoreApplication::processEvents();
    // Setting TANDOR_BROWSE_SNAPSHOT to a file path saves a picture of the view at this point.
    if (const QByteArray out = qgetenv("TANDOR_BROWSE_SNAPSHOT"); !out.isEmpty()) {
        window.grabWindow().save(QString::fromLocal8Bit(out));
    }
    // Events are processed after each change, so the view reacts to each state on its own.
    browse->openFolder("/home/me/Projects/src");
    browse->setShowMap(false);
    QCoreApplication::processEvents();
    browse->setRoot(nullptr);
    QCoreApplication::processEvents();

    EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << testing::allWarnings().toStdString();
}

// A right click on a folder's row or its map cell shows the item's menu and
// opens nothing; the menu puts the folder on the pile.
TEST(BrowseViewMenus, ARightClickOnAFolderShowsItsMenu) {
    const testing::SettingsFolder settings;
    const testing::FixtureHome home;
    const testing::QmlWarnings warnings;
    ScanModel model;
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tandor/Browse/BrowseView.qml")));
    // The model goes in as an initial property, so the view starts with a pile to add to.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("scanModel"), QVariant::fromValue(&model)}}));
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* view = qobject_cast<QQuickItem*>(object.get());
    QQuickWindow window;
    window.resize(900, 620);
    view->setParentItem(window.contentItem());
    view->setSize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* browse = view->property("browse").value<BrowseState*>();
    browse->setRoot(folderNode(
        "/home/me", {folderNode("/home/me/Projects", {fileNode("/home/me/Projects/a.iso", 9000)}),
                     folderNode("/home/me/Music", {fileNode("/home/me/Music/b.ogg", 4000)})}));

    const auto rightClick = [&](QPointF at) {
        QTest::mouseClick(&window, Qt::RightButton, {}, at.toPoint());
    };
    // Once the menu has opened; done once it has closed again.
    const auto chooseAddToPile = [&] {
        QQuickItem* add =
            testing::openedMenuEntry(window.contentItem(), QStringLiteral("addToPileItem"));
        ASSERT_NE(add, nullptr);
        const QPointer<QObject> menu(testing::popupOf(add));
        testing::click(add);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return menu.isNull() || !menu->property("visible").toBool(); }));
    };

    QQuickItem* row = nullptr;
    // List delegates appear asynchronously; polls until the Projects row is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        row =
            testing::firstVisibleItemWith(window.contentItem(), "name", QStringLiteral("Projects"));
        return row != nullptr;
    }));
    // Waits for a drawn frame so the click lands on a laid-out row.
    ASSERT_TRUE(testing::drawsAFrame(&window));
    rightClick(row->mapToScene({row->width() / 2, row->height() / 2}));
    EXPECT_TRUE(browse->stack().empty());
    ASSERT_NO_FATAL_FAILURE(chooseAddToPile());
    EXPECT_EQ(model.pile()->entries().entries().back().path, "/home/me/Projects");

    auto* map = testing::firstVisibleItem(window.contentItem(), QStringLiteral("diskMap"));
    ASSERT_NE(map, nullptr);
    const auto& cells = browse->cells();
    const auto music = std::find_if(cells.begin(), cells.end(),
                                    [](const IcicleCell& cell) { return cell.name == "Music"; });
    ASSERT_NE(music, cells.end());
    // Recomputes Music's bar with the same geometry functions the map uses, from the map item's
    // own size, and clicks the centre of that bar.
    const auto bar = diskmap::cellRect(*music, map->width(),
                                       diskmap::rowHeight(map->height(), diskmap::rows(cells)));
    rightClick(map->mapToScene({bar.x + bar.width / 2, bar.y + bar.height / 2}));
    EXPECT_TRUE(browse->stack().empty());
    ASSERT_NO_FATAL_FAILURE(chooseAddToPile());
    EXPECT_EQ(model.pile()->entries().entries().back().path, "/home/me/Music");
    EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << testing::allWarnings().toStdString();
}

}  // namespace
}  // namespace tandor::browse_view_loading_tests
