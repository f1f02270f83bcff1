/*
 * Loads each results view in its own engine and window and checks that none of them makes Qt print
 * a warning. Each view is shown first with an empty ScanModel and then filled with sample content.
 * ShownView owns the engine, component, created root object and window, and pumps events after
 * each step. The test finds the list model a view creates as a child object and feeds it directly.
 * One QmlWarnings made before any view collects every message for the final check, and when
 * TANDOR_RESULTS_PNG is set each view is also saved as an image.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "QmlWarnings.hpp"
#include "Results/CategoryListModel.hpp"
#include "Results/SuggestionListModel.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorAnalyzers/FileClassifier.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::fileNode;
using testing::folderNode;

// The engine finds the module "Tandor" by its qmldir, as the application's
// does, so that a view can use the views of other feature folders.
QQmlEngine* withModuleImports(QQmlEngine& engine) {
    // Returns the engine so the call can sit in ShownView's initializer list; engine_ is declared
    // before component_, so it already exists when component_ is built from it.
    engine.addImportPath(QStringLiteral("qrc:/"));
    return &engine;
}

// Shows one view in a window and runs its events; the caller's QmlWarnings
// collects what Qt says about it.
class ShownView {
  public:
    explicit ShownView(const char* url)
        : component_(withModuleImports(engine_), QUrl(QString::fromUtf8(url))) {
        // create() yields null when the QML fails to compile, so view() is null and the test's
        // assertion prints error(); object_ owns the root either way.
        object_.reset(component_.create());
        // Only a visual root can go into the window; qobject_cast of null is null, so a failed
        // load shows no window.
        if (auto* item = qobject_cast<QQuickItem*>(object_.get())) {
            // Window and item get the same fixed size so layouts work against real dimensions and
            // saved images are comparable.
            window_.resize(900, 640);
            item->setParentItem(window_.contentItem());
            item->setSize(QSizeF(900, 640));
            window_.show();
        }
        settle();
    }

    QObject* view() const { return object_.get(); }
    QString error() const { return component_.errorString(); }
    void setScanModel(ScanModel* model) {
        object_->setProperty("scanModel", QVariant::fromValue(model));
        settle();
    }
    // Five rounds of processEvents run work that one round posts for the next, such as deferred
    // bindings and layouts; it is a fixed count, not a wait for any condition.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
    // Saves what the window shows when TANDOR_RESULTS_PNG names a folder.
    void saveImage(const char* name) {
        const QString folder = qEnvironmentVariable("TANDOR_RESULTS_PNG");
        if (!folder.isEmpty()) {
            settle();
            window_.grabWindow().save(folder + "/" + QString::fromUtf8(name) + ".png");
        }
    }

  private:
    // Members are built in declaration order and destroyed in reverse, so the engine outlives the
    // component and the created object.
    QQmlEngine engine_;
    QQmlComponent component_;
    std::unique_ptr<QObject> object_;
    QQuickWindow window_;
};

// Covers three shapes: 60 cache items (250,000 to 250,059 bytes, only the first with a note), an
// installer with a single item, and a suggestion with no items. One evidence text carries markup
// characters.
std::vector<Suggestion> sampleSuggestions() {
    std::vector<SuggestionItem> items;
    for (int i = 0; i < 60; ++i) {
        items.push_back(
            {"/home/u/.cache/app/part" + std::to_string(i), 250'000 + i, std::nullopt,
             i == 0 ? std::optional<std::string>("Last opened 40 days ago") : std::nullopt});
    }
    return {
        Suggestion("caches", "App caches", StorageCategory::caches, "App caches",
                   SafetyLevel::regenerable, "Apps rebuild their caches.",
                   {Evidence::observed("Folder with 60 files"), Evidence::inferred("Rebuilt <b>")},
                   items),
        Suggestion("dmg", "Installers", StorageCategory::downloads, std::nullopt,
                   SafetyLevel::existsElsewhere, "Installers can be downloaded again.", {},
                   {{"/home/u/Downloads/tool.dmg", 90'000'000, std::nullopt, std::nullopt}}),
        Suggestion("old", "Old files", StorageCategory::other, std::nullopt,
                   SafetyLevel::needsReview, "Not changed for a long time.", {}, {}),
    };
}

TEST(ResultsViewLoading, EachViewLoadsWithoutAWarningEmptyAndFilled) {
    const testing::FixtureHome home;
    const testing::QmlWarnings warnings;
    ScanModel scanModel;

    {
        ShownView shown("qrc:/Tandor/Results/SuggestionsView.qml");
        ASSERT_NE(shown.view(), nullptr) << shown.error().toStdString();
        shown.setScanModel(&scanModel);
        // The view creates its own SuggestionListModel, so the test fills that instance, paired
        // with the scan model's current pile entries.
        auto* model = shown.view()->findChild<SuggestionListModel*>();
        ASSERT_NE(model, nullptr);
        model->setContent(sampleSuggestions(), scanModel.pile()->entries());
        shown.settle();
        // Opens the first delegate that has an "expanded" property, so an expanded row is rendered
        // and checked too.
        for (QQuickItem* item : shown.view()->findChildren<QQuickItem*>()) {
            if (item->property("expanded").isValid()) {
                item->setProperty("expanded", true);
                break;
            }
        }
        // Puts the first item of the first suggestion on the shared pile; this entry is still
        // there for the categories and pile views below.
        model->addItemToPile(0, 0);
        shown.saveImage("suggestions");
    }
    {
        ShownView shown("qrc:/Tandor/Results/CategoriesView.qml");
        ASSERT_NE(shown.view(), nullptr) << shown.error().toStdString();
        shown.setScanModel(&scanModel);
        auto* model = shown.view()->findChild<CategoryListModel*>();
        ASSERT_NE(model, nullptr);
        std::vector<FileNodePtr> files;
        // Four 3,000,000-byte files of different types, so the breakdown spreads over several
        // categories.
        for (const char* name : {"a.pdf", "b.mp4", "c.zip", "d.mp3"}) {
            files.push_back(fileNode(std::string("/home/u/") + name, 3'000'000));
        }
        auto root = folderNode("/home/u", files);
        model->setContent(
            StorageBreakdown::compute(root, FileClassifier(HomePlaces("/home/u")), 3, 5),
            sampleSuggestions(), scanModel.pile()->entries());
        shown.settle();
        // Selects the last row, so a selected category's contents are rendered too.
        model->select(model->rowCount() - 1);
        shown.saveImage("categories");
    }
    {
        ShownView shown("qrc:/Tandor/Pile/PilePanel.qml");
        ASSERT_NE(shown.view(), nullptr) << shown.error().toStdString();
        shown.setScanModel(&scanModel);
        // A long name, so the panel has to shorten it.
        scanModel.pile()->add(
            {home / "a-rather-long-file-name-that-needs-cutting.iso", 4'000'000, std::nullopt});
        shown.saveImage("pile");
    }
    {
        // Without a scan model every view shows nothing and says nothing.
        ShownView suggestions("qrc:/Tandor/Results/SuggestionsView.qml");
        ShownView categories("qrc:/Tandor/Results/CategoriesView.qml");
        ShownView pile("qrc:/Tandor/Pile/PilePanel.qml");
        // The suggestions and categories views are created only so that any warning they print
        // reaches the check below.
        EXPECT_NE(pile.view(), nullptr);
    }
    // Covers every view from all four blocks, since one QmlWarnings watched the whole test.
    EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << testing::allWarnings().toStdString();
}

}  // namespace
}  // namespace tandor
