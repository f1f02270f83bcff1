/*
 * Drives one onboarding. Every button goes through press, which asks OnboardingFlow for the next
 * step from the current step, the action and the access form. press runs the poll timer only on
 * the access step. Each tick calls readAccess, which signals only when the access state changes,
 * so accessForm and showsAccessOffNote are read again. The access source is one static shared by
 * all models; each model copies it when it is made, so setAccessSource affects later models only.
 */
#include "Onboarding/OnboardingModel.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "Support/FileManagerReveal.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor {
namespace {

OnboardingModel::AccessSource systemSource() {
    return {[] { return FullDiskAccess::currentStatus(homeFolderPath()); },
            FullDiskAccess::settingsURL()};
}

OnboardingModel::AccessSource& currentSource() {
    // Initialised from the system on the first call. setAccessSource later assigns into this same
    // object.
    static OnboardingModel::AccessSource source = systemSource();
    return source;
}

}  // namespace

OnboardingModel::OnboardingModel(QObject* parent)
    : QObject(parent), source_(currentSource()), access_(source_.status()) {
    poll_.setInterval(pollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &OnboardingModel::readAccess);
}

void OnboardingModel::setScanModel(ScanModel* model) {
    // Signals only on a change, which keeps QML bindings from running again for the same model.
    if (model != scanModel_) {
        scanModel_ = model;
        emit scanModelChanged();
    }
}

QString OnboardingModel::step() const {
    return QString::fromUtf8(OnboardingFlow::rawValue(step_));
}

QString OnboardingModel::accessForm() const {
    return QString::fromUtf8(OnboardingFlow::rawValue(form()));
}

bool OnboardingModel::showsAccessOffNote() const {
    return OnboardingFlow::showsAccessOffNote(form());
}

void OnboardingModel::finishTour() {
    press(OnboardingFlow::Action::tourDone);
}

void OnboardingModel::back() {
    press(OnboardingFlow::Action::back);
}

void OnboardingModel::skipForNow() {
    press(OnboardingFlow::Action::skipForNow);
}

void OnboardingModel::continueToReady() {
    press(OnboardingFlow::Action::continueToReady);
}

void OnboardingModel::scanHomeFolder() {
    // Outside the ready step the button does nothing.
    if (step_ != OnboardingFlow::Step::ready) {
        return;
    }
    // Ending the onboarding replaces its view, and this model with it, once
    // the event loop runs again: only the local pointer is used after.
    const QPointer<ScanModel> model = scanModel_;
    emit finished();
    if (model) {
        model->scanHome();
    }
}

void OnboardingModel::openSettings() const {
    if (source_.settingsAddress) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(*source_.settingsAddress)));
    }
}

void OnboardingModel::showApplication() const {
    // Only the presence of a settings address matters here; what is revealed is the application's
    // own file.
    if (source_.settingsAddress) {
        FileManagerReveal::reveal(QCoreApplication::applicationFilePath().toStdString());
    }
}

void OnboardingModel::setAccessSource(AccessSource source) {
    // Models that already exist keep the source they copied.
    currentSource() = source.status ? std::move(source) : systemSource();
}

OnboardingFlow::AccessForm OnboardingModel::form() const {
    // The form depends on two things: whether access is granted, and whether there is a settings
    // page to send the user to.
    return OnboardingFlow::accessForm(access_ == FullDiskAccess::Status::granted,
                                      source_.settingsAddress.has_value());
}

void OnboardingModel::press(OnboardingFlow::Action action) {
    const auto target = OnboardingFlow::next(step_, action, form());
    // No target means the action does not apply to this step: nothing changes and no signal is
    // sent.
    if (!target) {
        return;
    }
    step_ = *target;
    // Set on every step change, so a forward step clears it.
    wentBack_ = action == OnboardingFlow::Action::back;
    // Leaving the access step stops the polling, and coming back to it starts the polling again.
    if (step_ == OnboardingFlow::Step::access) {
        poll_.start();
    } else {
        poll_.stop();
    }
    emit stepChanged();
}

void OnboardingModel::readAccess() {
    const auto status = source_.status();
    if (status != access_) {
        access_ = status;
        emit accessChanged();
    }
}

}  // namespace tandor
