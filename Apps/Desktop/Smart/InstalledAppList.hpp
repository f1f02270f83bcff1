#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QString>
#include <QtQml/QQmlParserStatus>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Shell/FollowedScan.hpp"
#include "TandorApps/AppBundle.hpp"
#include "TandorApps/InstalledApps.hpp"
#include "TandorCore/FileNode.hpp"

namespace tandor {

class ScanModel;

// Threads: the applications are listed on the background pool and come back
// through a future watcher; everything else runs on the main thread.
//
// The installed applications of the Apps pane, listed once on a worker,
// ordered by name for the interface language, and shown
// filtered by a text found in their names (letter case ignored; identifiers,
// versions and paths are not searched). A row refers to its application by
// its index among all applications, which filtering does not change. An
// application a commit of the scan model's pile moved to the Trash leaves the
// list.
class InstalledAppList : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // True until the listing arrived.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(
        tandor::ScanModel* scanModel READ scanModel WRITE setScanModel NOTIFY scanModelChanged)

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // QString: the application's name
        AppIndexRole,                 // int: its index among all applications
        IsProtectedRole,              // bool: a system application, never uninstalled
        IconSourceRole,               // QString: its icon, from AppIconProvider
        SizeTextRole,                 // QString: its size on disk
        PlaceRole,                    // QString: the folder that holds it, from "~"
    };
    Q_ENUM(Role)

    // Where to look, asked on the worker.
    using Places = std::function<InstalledApps::Places()>;

    // The default places of the user's home (Applications folders, the
    // user's program folders and desktop entries), and the AppImages of the
    // scan model's tree: QML makes it, and it lists once its properties are
    // set.
    explicit InstalledAppList(QObject* parent = nullptr);
    // Lists the given places at once.
    InstalledAppList(Places places, QObject* parent = nullptr);

    void classBegin() override {}
    // Lists the places with the tree of the scan model, when it has one.
    void componentComplete() override;

    bool isLoading() const { return loading_; }
    QString filter() const { return filter_; }
    void setFilter(const QString& filter);

    ScanModel* scanModel() const;
    void setScanModel(ScanModel* model);

    const std::vector<AppBundle>& apps() const { return apps_; }
    // The application of this index among all; null when there is none or a
    // commit moved it.
    const AppBundle* app(int appIndex) const;
    Q_INVOKABLE bool isListed(int appIndex) const { return app(appIndex) != nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void loadingChanged();
    void filterChanged();
    void countChanged();
    void scanModelChanged();

  private:
    // The applications with their sizes, measured on the worker.
    struct Listing {
        std::vector<AppBundle> apps;
        std::vector<std::int64_t> bytes;
    };

    // Starts the listing on a worker; tree, when there is one, joins the places.
    void startListing(FileNodePtr tree);
    void publish(Listing listing);
    void applyFilter();
    void forgetMoved();
    bool wasMoved(const AppBundle& app) const;

    Places places_;
    bool loading_ = true;
    QString filter_;
    std::vector<AppBundle> apps_;
    // The names, sizes and places as shown and the icons' sources, one per
    // application, made once.
    std::vector<QString> names_;
    std::vector<QString> sizeTexts_;
    std::vector<QString> placeTexts_;
    std::vector<QString> iconSources_;
    // Indices into apps_ of the rows shown.
    std::vector<int> shown_;
    FollowedScan scanModel_{this};
    // What Tandor moved away since the list was made; kept past a new scan,
    // which does not make the list again.
    std::set<std::string> moved_;
};

}  // namespace tandor
