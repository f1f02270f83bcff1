/*
 * Keeps the selected tab and gives ContentView's routing answers to QML as strings and flags.
 * routeChanged is the one notification for route, showsHeader and canScan. It is raised on a tab
 * change and relayed from the scan model's phase and results.
 */
#include "Shell/ContentViewModel.hpp"

#include <QVariantMap>

#include "TandorShared/DisplayText.hpp"

namespace tandor {
ContentViewModel::ContentViewModel(QObject* parent) : QObject(parent) {
}

void ContentViewModel::setScanModel(ScanModel* model) {
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(&scan, &ScanModel::phaseChanged, this, &ContentViewModel::routeChanged);
        // A change of results can add or drop the tree, which decides between Swipe, Browse and
        // nothing.
        connect(&scan, &ScanModel::resultsChanged, this, &ContentViewModel::routeChanged);
    });
    if (!followed) {
        return;
    }
    emit scanModelChanged();
    emit routeChanged();
}

QString ContentViewModel::tab() const {
    return ui::fromEngine(ContentView::rawValue(tab_));
}

void ContentViewModel::setTab(const QString& rawValue) {
    const auto tab = ContentView::tabFromRawValue(rawValue.toStdString());
    // An unknown title, or the tab already selected, changes nothing and emits nothing.
    if (!tab || *tab == tab_) {
        return;
    }
    tab_ = *tab;
    emit tabChanged();
    emit routeChanged();
}

QString ContentViewModel::tabBeside(int step) const {
    return ui::fromEngine(ContentView::rawValue(ContentView::tabBeside(tab_, step)));
}

// Static, because the tabs never change, which lets the property be CONSTANT.
QVariantList ContentViewModel::tabs() {
    QVariantList list;
    for (const auto tab : ContentView::allTabs) {
        list.append(
            QVariantMap{{QStringLiteral("title"), ui::fromEngine(ContentView::rawValue(tab))},
                        {QStringLiteral("symbol"), ui::fromEngine(ContentView::symbol(tab))}});
    }
    return list;
}

ScanModel::Phase ContentViewModel::phase() const {
    // Without a scan model the view acts as idle: the empty state shows and scanning is allowed.
    return scanModel_ ? scanModel_->phase() : ScanModel::Phase::idle;
}

QString ContentViewModel::route() const {
    const bool hasRoot = scanModel_ && scanModel_->root() != nullptr;
    return ui::fromEngine(ContentView::routeName(ContentView::route(phase(), tab_, hasRoot)));
}

bool ContentViewModel::showsHeader() const {
    return ContentView::showsHeader(phase(), tab_);
}

bool ContentViewModel::canScan() const {
    return phase() != ScanModel::Phase::scanning;
}

}  // namespace tandor
