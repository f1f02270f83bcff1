/*
 * Gives QML a System Data report. load runs an inspection on the shared background pool,
 * whenFinished hands the result to publish, and the text and row getters then read report_. The
 * inspection and the folder opener come from Services: the standard pair is built from a
 * process-wide system root, and the second constructor or setServices can replace them. isLoading_
 * brackets each run, and a load while one is running does nothing. Until a report exists, every
 * getter returns an empty value or zero.
 */
#include "SystemData/SystemDataModel.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <climits>
#include <memory>

#include "Shell/ScanModel.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/FileManagerReveal.hpp"
#include "Support/WhenFinished.hpp"
#include "SystemData/SystemDataText.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorSystem/LiveSystemProbe.hpp"
#include "TandorSystem/SystemDataInspector.hpp"

namespace tandor {
namespace {

// Starts as "/". Only Services built after setSystemRoot see a new value.
std::string& standardSystemRoot() {
    static std::string root = "/";
    return root;
}

// The worker keeps its own copy of the root: the setting may change meanwhile.
SystemDataModel::Inspect inspectLive(std::string systemRoot) {
    // Each run builds a fresh inspector with a live probe and the session's temporary folder. The
    // tree may be null when no scan model was given.
    return [systemRoot = std::move(systemRoot)](const FileNodePtr& tree, const HomePlaces& places) {
        const SystemDataInspector inspector(std::make_shared<LiveSystemProbe>(), places,
                                            QDir::tempPath().toStdString(), systemRoot);
        return inspector.inspect(tree);
    };
}

// Opens a window of the file manager rooted at the folder itself.
void openInFileManager(const std::string& path) {
    // QUrl::StrictMode rejects a malformed URI rather than repairing it. openUrl's result is not
    // checked.
    QDesktopServices::openUrl(QUrl(FileManagerReveal::fileUri(path), QUrl::StrictMode));
}

}  // namespace

SystemDataModel::Services SystemDataModel::Services::standard() {
    return {inspectLive(standardSystemRoot()), openInFileManager};
}

const std::string& SystemDataModel::systemRoot() {
    return standardSystemRoot();
}

void SystemDataModel::setSystemRoot(std::string root) {
    standardSystemRoot() = std::move(root);
}

SystemDataModel::SystemDataModel(QObject* parent) : SystemDataModel(Services::standard(), parent) {
}

SystemDataModel::SystemDataModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
}

// A load already running keeps the inspect it copied at its start.
void SystemDataModel::setServices(Services services) {
    services_ = std::move(services);
}

void SystemDataModel::load(FileNodePtr tree, HomePlaces places) {
    // A second load during a run is dropped, not queued.
    if (isLoading_) {
        return;
    }
    isLoading_ = true;
    emit isLoadingChanged();
    // The inspect function is copied into the task, so a later setServices cannot change the
    // running one. The tree and places are moved in.
    auto inspecting = QtConcurrent::run(
        BackgroundPool::shared(), [tree = std::move(tree), places = std::move(places),
                                   inspect = services_.inspect] { return inspect(tree, places); });
    whenFinished(std::move(inspecting), this,
                 [this](SystemDataReport report) { publish(std::move(report)); });
}

void SystemDataModel::load(ScanModel* scanModel) {
    // Without a scan model no tree is passed, and the home places are read fresh from disk.
    if (scanModel) {
        // The home's parts are sized from the tree as the disk is after what
        // Tandor moved since the scan.
        load(scanModel->currentRoot(), scanModel->homePlaces());
    } else {
        load(nullptr, HomePlaces::read(homeFolderPath()));
    }
}

void SystemDataModel::publish(SystemDataReport report) {
    // The report is stored and announced before isLoading turns false, so QML already sees the new
    // report when loading ends.
    report_ = std::move(report);
    emit reportChanged();
    isLoading_ = false;
    emit isLoadingChanged();
}

QString SystemDataModel::headline() const {
    return report_ ? ui::Texts::tr(QStringLiteral("Tandor measured %@ of System Data"),
                                   {ui::Texts::byteCount(report_->measuredTotal())})
                   : QString();
}

bool SystemDataModel::hasVolume() const {
    return report_ && report_->volume;
}

// Three numbers, in order: the used segment, purgeable and available.
QVariantList SystemDataModel::volumeValues() const {
    if (!hasVolume()) {
        return {};
    }
    const auto amounts = SystemDataText::volumeAmounts(*report_->volume);
    return {static_cast<double>(amounts.usedSegment), static_cast<double>(amounts.purgeable),
            static_cast<double>(amounts.available)};
}

QString SystemDataModel::usedText() const {
    if (!hasVolume()) {
        return {};
    }
    return ui::Texts::tr(
        QStringLiteral("Used %@"),
        {ui::Texts::byteCount(SystemDataText::volumeAmounts(*report_->volume).used)});
}

QString SystemDataModel::purgeableText() const {
    if (!hasVolume()) {
        return {};
    }
    const auto purgeable = SystemDataText::volumeAmounts(*report_->volume).purgeable;
    // A purgeable amount of zero hides the line instead of showing "Purgeable Zero KB".
    return purgeable > 0
               ? ui::Texts::tr(QStringLiteral("Purgeable %@"), {ui::Texts::byteCount(purgeable)})
               : QString();
}

QString SystemDataModel::freeText() const {
    if (!hasVolume()) {
        return {};
    }
    return ui::Texts::tr(
        QStringLiteral("Free %@"),
        {ui::Texts::byteCount(SystemDataText::volumeAmounts(*report_->volume).available)});
}

int SystemDataModel::unreadableCount() const {
    if (!report_) {
        return 0;
    }
    const auto count = SystemDataText::unreadableFolderCount(*report_);
    // Clamped to INT_MAX, because the count is handed to QML as an int.
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

QVariantList SystemDataModel::rows() const {
    QVariantList rows;
    if (!report_) {
        return rows;
    }
    for (const auto& item : report_->items) {
        QStringList details;
        for (const auto& line : item.details) {
            details << ui::fromEngine(line);
        }
        QStringList paths;
        for (const auto& path : item.paths) {
            paths << ui::displayPath(path);
        }
        // One map per report item, keyed by the names the QML rows read. The paths are display
        // strings, while openFolder uses the report's own paths.
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(item.id())},
            {QStringLiteral("title"), ui::Texts::localized(ui::fromEngine(item.title))},
            {QStringLiteral("sizeText"), SystemDataText::sizeText(item)},
            {QStringLiteral("explanation"), ui::Texts::localized(ui::fromEngine(item.explanation))},
            {QStringLiteral("advice"), ui::Texts::localized(ui::fromEngine(item.advice))},
            {QStringLiteral("details"), details},
            {QStringLiteral("paths"), paths},
            {QStringLiteral("handledBySystem"), item.handledByMacOS},
            {QStringLiteral("otherVolume"), item.onOtherVolume},
        });
    }
    return rows;
}

void SystemDataModel::openFolder(int row, int pathIndex) const {
    // An out-of-range row or path index, or a missing opener, does nothing and reports no error.
    if (!report_ || row < 0 || static_cast<std::size_t>(row) >= report_->items.size()) {
        return;
    }
    const auto& paths = report_->items[static_cast<std::size_t>(row)].paths;
    if (pathIndex < 0 || static_cast<std::size_t>(pathIndex) >= paths.size() ||
        !services_.openFolder) {
        return;
    }
    services_.openFolder(paths[static_cast<std::size_t>(pathIndex)]);
}

}  // namespace tandor
