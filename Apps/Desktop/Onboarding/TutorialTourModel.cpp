/*
 * Holds one tour's page and the direction of its last change. Each press asks TutorialTour for the
 * next page, and when there is none, done is emitted instead. Every change emits pageChanged,
 * which every page-related property reports.
 */
#include "Onboarding/TutorialTourModel.hpp"

#include "Onboarding/TutorialTour.hpp"

namespace tandor {

TutorialTourModel::TutorialTourModel(QObject* parent) : QObject(parent) {
}

int TutorialTourModel::count() {
    return TutorialTour::count;
}

void TutorialTourModel::setOpensAtEnd(bool atEnd) {
    // Only a change resets the page. With four pages, opening at the end gives page 3 and forward
    // false.
    if (opensAtEnd_ == atEnd) {
        return;
    }
    opensAtEnd_ = atEnd;
    page_ = atEnd ? count() - 1 : 0;
    forward_ = !atEnd;
    emit pageChanged();
}

QString TutorialTourModel::leadingButton() const {
    return QString::fromUtf8(TutorialTour::rawValue(TutorialTour::leadingButton(page_)));
}

QString TutorialTourModel::mainButton() const {
    return QString::fromUtf8(TutorialTour::rawValue(TutorialTour::mainButton(page_)));
}

void TutorialTourModel::pressLeading() {
    goOrFinish(TutorialTour::pageAfter(page_, TutorialTour::leadingButton(page_)));
}

void TutorialTourModel::pressMain() {
    goOrFinish(TutorialTour::pageAfter(page_, TutorialTour::mainButton(page_)));
}

bool TutorialTourModel::pressKey(int key) {
    // Other keys return false so that QML can pass them on. An arrow returns true even when
    // TutorialTour offers no page.
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        return false;
    }
    const auto arrow = key == Qt::Key_Left ? TutorialTour::Key::left : TutorialTour::Key::right;
    if (const auto target = TutorialTour::pageAfterKey(page_, arrow)) {
        go(*target);
    }
    return true;
}

void TutorialTourModel::goOrFinish(std::optional<int> target) {
    if (target) {
        go(*target);
    } else {
        emit done();
    }
}

void TutorialTourModel::go(int target) {
    // The old page is compared with the target before it is replaced. Going back to the same page
    // counts as not forward.
    forward_ = page_ < target;
    page_ = target;
    emit pageChanged();
}

}  // namespace tandor
