/*
 * Drives the assistant sheet. The switch lives in a settings file that is written and re-read on
 * the main thread. The set-up text comes from the chosen client and the executable path. Proposals
 * are read on the background pool, and each read raises a generation counter so that only the
 * newest result reaches the list. Adding or ignoring proposals rewrites the proposal file, trims
 * the shown list at once and then reloads everything.
 */
#include "Assistant/AssistantSheetModel.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <set>

#include "Assistant/AssistantProposalFilter.hpp"
#include "Shell/ScanModel.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

void copyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace

AssistantSheetModel::Services AssistantSheetModel::Services::standard() {
    return {AssistantSettings::defaultPath(),
            paths::join(AssistantSettings::folder(), "assistant-proposals.json"),
            homeFolderPath(),
            AssistantSetup::executablePath(),
            [] { return std::chrono::system_clock::now(); },
            copyToClipboard};
}

AssistantSheetModel::AssistantSheetModel(QObject* parent)
    : AssistantSheetModel(Services::standard(), parent) {
}

// proposals_ reads services_.home, the member already moved into, which works because services_ is
// declared before proposals_.
AssistantSheetModel::AssistantSheetModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), proposals_(services_.home) {
    // Every 3 seconds while the switch is on, the proposals file is looked at
    // again: assistants write it from their own processes, which tell no one.
    refresh_.setInterval(refreshMilliseconds);
    connect(&refresh_, &QTimer::timeout, this, &AssistantSheetModel::refresh);
    // Loading the switch here also starts the timer when the file says it is on.
    readSettings();
}

AssistantSheetModel::~AssistantSheetModel() = default;

// hasRead_ is cleared so the next refresh reads the new proposal file even if its stamp matches;
// clientChanged follows because the snippet depends on the executable path.
void AssistantSheetModel::setServices(Services services) {
    services_ = std::move(services);
    proposals_.setHome(services_.home);
    hasRead_ = false;
    readSettings();
    emit clientChanged();
}

void AssistantSheetModel::setScanModel(ScanModel* model) {
    if (scanModel_ != model) {
        scanModel_ = model;
        emit scanModelChanged();
    }
}

QStringList AssistantSheetModel::clients() {
    QStringList names;
    for (const auto client : AssistantSetup::allClients) {
        names << ui::fromEngine(AssistantSetup::rawValue(client));
    }
    return names;
}

// An index outside allClients, or equal to the current one, changes nothing; a real change clears
// copied, since the clipboard holds the old client's text.
void AssistantSheetModel::setClient(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= AssistantSetup::allClients.size() ||
        index == client()) {
        return;
    }
    client_ = AssistantSetup::allClients[static_cast<std::size_t>(index)];
    emit clientChanged();
    if (copied_) {
        copied_ = false;
        emit copiedChanged();
    }
}

QString AssistantSheetModel::hint() const {
    switch (client_) {
        case AssistantSetup::Client::claudeCode:
            return ui::Texts::tr(QStringLiteral("Run this once in a terminal."));
        case AssistantSetup::Client::codex:
            return ui::Texts::tr(QStringLiteral("Add this to ~/.codex/config.toml."));
        case AssistantSetup::Client::claudeDesktop:
            return ui::Texts::tr(
                QStringLiteral("Add this to claude_desktop_config.json (Claude → Settings → "
                               "Developer → Edit Config), then restart Claude."));
    }
    return {};
}

std::optional<std::string> AssistantSheetModel::setupText() const {
    if (!services_.executablePath) {
        return std::nullopt;
    }
    return AssistantSetup::snippet(client_, *services_.executablePath);
}

QString AssistantSheetModel::snippet() const {
    const auto text = setupText();
    return text ? ui::fromEngine(*text) : QString();
}

// When a path is present, an absent text is taken to mean the path is not valid UTF-8.
QString AssistantSheetModel::snippetError() const {
    if (setupText()) {
        return {};
    }
    if (!services_.executablePath) {
        return ui::Texts::tr(
            QStringLiteral("Tandor's program file was moved or removed after it started, so no "
                           "set-up text can name it. Start Tandor again from where it is now."));
    }
    return ui::Texts::tr(
        QStringLiteral("Tandor's path, %@, is not valid UTF-8, so no set-up text can name it. "
                       "Move Tandor to a folder whose name is valid UTF-8."),
        {ui::displayPath(*services_.executablePath)});
}

// Each byte count is the size the filter measured on disk, not the one stored in the file.
QString AssistantSheetModel::proposalSummary() const {
    std::int64_t total = 0;
    for (const auto& proposal : proposals_.proposals()) {
        total = saturatingAdd(total, proposal.bytes);
    }
    return ui::Texts::tr(QStringLiteral("%lld items · %@"),
                         {qlonglong{proposalCount()}, ui::Texts::byteCount(total)});
}

// A fresh AssistantSettings is saved, so enabledAt is set only when turning on; on failure the
// file is read back, so enabled shows what it really holds.
void AssistantSheetModel::setEnabled(bool on) {
    AssistantSettings next;
    next.enabled = on;
    if (on) {
        next.enabledAt = services_.now();
    }
    try {
        next.save(services_.settingsPath);
        setSettings(next, {});
    } catch (const std::exception& error) {
        setSettings(AssistantSettings::load(services_.settingsPath),
                    ui::Texts::tr(QStringLiteral("The switch could not be saved: %@"),
                                  {ui::fromEngine(error.what())}));
    }
    // Uses the resulting state, so a failed write that leaves the file on still reads proposals.
    if (settings_.enabled) {
        readProposals();
    }
}

// Nothing is copied when there is no set-up text or no copy function; copiedChanged fires only on
// the first copy.
void AssistantSheetModel::copySnippet() {
    const QString text = snippet();
    if (text.isEmpty() || !services_.copy) {
        return;
    }
    services_.copy(text);
    if (!copied_) {
        copied_ = true;
        emit copiedChanged();
    }
}

void AssistantSheetModel::reload() {
    readSettings();
    readProposals();
}

void AssistantSheetModel::refresh() {
    readSettings();
    // Skips while a read runs; otherwise the first call always reads, and later ones read only
    // when the stamp differs from the one taken when the last read began.
    if (reading_ == 0 && (!hasRead_ || FileStamp::of(services_.proposalsPath) != readStamp_)) {
        readProposals();
    }
}

void AssistantSheetModel::readSettings() {
    setSettings(AssistantSettings::load(services_.settingsPath), switchError_);
}

// changed is computed before settings_ is overwritten; enabledChanged also carries switchError, so
// a new error alone emits it.
void AssistantSheetModel::setSettings(AssistantSettings settings, QString error) {
    const bool changed = settings_.enabled != settings.enabled || switchError_ != error;
    settings_ = settings;
    switchError_ = std::move(error);
    updateTimer();
    if (changed) {
        emit enabledChanged();
    }
}

void AssistantSheetModel::updateTimer() {
    // Checking isActive stops every refresh, which reads the settings each time, from restarting
    // the timer.
    if (settings_.enabled && !refresh_.isActive()) {
        refresh_.start();
    } else if (!settings_.enabled) {
        refresh_.stop();
    }
}

void AssistantSheetModel::readProposals() {
    // Example: with reads 1 and 2 in flight, generation_ is 2, so finishRead drops read 1. The
    // stamp is taken before reading, so a write during the read is caught later.
    const std::uint64_t generation = ++generation_;
    ++reading_;
    readStamp_ = FileStamp::of(services_.proposalsPath);
    hasRead_ = true;
    // The worker gets its own store and its own home string, touching nothing of this object.
    auto reading = QtConcurrent::run(
        BackgroundPool::shared(),
        [store = AssistantProposalStore(services_.proposalsPath), home = services_.home] {
            return AssistantProposalFilter::offered(store.load(), home);
        });
    whenFinished(std::move(reading), this,
                 [this, generation](std::vector<AssistantProposal> offered) {
                     finishRead(generation, std::move(offered));
                 });
}

void AssistantSheetModel::finishRead(std::uint64_t generation,
                                     std::vector<AssistantProposal> proposals) {
    // reading_ drops for every finished read, stale or not, so isReading settles at false.
    --reading_;
    if (generation == generation_) {
        show(std::move(proposals));
    }
}

void AssistantSheetModel::show(std::vector<AssistantProposal> proposals) {
    // proposalsChanged is emitted only when the list model reports a difference.
    if (proposals_.setProposals(std::move(proposals))) {
        emit proposalsChanged();
    }
}

void AssistantSheetModel::addToPile(int row) {
    if (row >= 0 && row < proposalCount()) {
        add({proposals()[static_cast<std::size_t>(row)]});
    }
}

void AssistantSheetModel::addAllToPile() {
    add(proposals());
}

void AssistantSheetModel::ignore(int row) {
    if (row >= 0 && row < proposalCount()) {
        dismiss({proposals()[static_cast<std::size_t>(row)]});
    }
}

// Without a scan model nothing reaches the pile, yet the proposals are still dismissed from the
// file.
void AssistantSheetModel::add(const std::vector<AssistantProposal>& items) {
    if (scanModel_) {
        std::vector<ReviewPile::Entry> entries;
        entries.reserve(items.size());
        for (const auto& item : items) {
            entries.push_back({item.path, item.bytes, std::string("assistant")});
        }
        scanModel_->pile()->add(std::move(entries));
    }
    dismiss(items);
}

void AssistantSheetModel::dismiss(const std::vector<AssistantProposal>& items) {
    std::set<std::string> paths;
    for (const auto& item : items) {
        paths.insert(item.path);
    }
    try {
        AssistantProposalStore(services_.proposalsPath).dismiss(paths);
        // Gone from the file: gone from the list at once, before the re-read.
        auto remaining = proposals();
        std::erase_if(remaining,
                      [&](const auto& proposal) { return paths.contains(proposal.path); });
        show(std::move(remaining));
    } catch (const std::exception&) {
        // The re-read shows the proposals still in the file.
    }
    // Runs after success and failure alike, re-reading both the switch and the proposal file.
    reload();
}

}  // namespace tandor
