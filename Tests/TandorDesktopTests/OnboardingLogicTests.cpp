/*
 * Checks the onboarding's pure decisions and its model without a window. It covers the step each
 * button leads to for each access form, the form and off note that the permission state gives, the
 * art side a page height leaves, the tour's buttons and arrow keys on each page, and the swipe
 * demonstration's pose cycle. The model tests install an access source through a static setter: a
 * lambda that reads the fixture's status field, and an optional settings address. TearDown puts
 * back the empty source. The model then moves from tour to access to ready through finishTour,
 * continueToReady and skipForNow, and it watches access while it is on the access page.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <optional>
#include <vector>

#include "Onboarding/OnboardingFlow.hpp"
#include "Onboarding/OnboardingModel.hpp"
#include "Onboarding/TourGeometry.hpp"
#include "Onboarding/TutorialTour.hpp"
#include "SettingsFolder.hpp"

namespace tandor {
namespace {

using OnboardingFlow::AccessForm;
using OnboardingFlow::Action;
using OnboardingFlow::Step;

// One row of the transition table: the button pressed on a step while the access page has a given
// form. A next of nullopt means the button does nothing there.
struct StepCase {
    Step step;
    Action action;
    AccessForm form;
    std::optional<Step> next;
};

class OnboardingSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(OnboardingSteps, EachButtonLeadsWhereItSays) {
    const auto& c = GetParam();
    // The message prints the step and the form by their raw values and the action as a number, so
    // a failing row can be found in the table below.
    EXPECT_EQ(OnboardingFlow::next(c.step, c.action, c.form), c.next)
        << OnboardingFlow::rawValue(c.step) << " " << static_cast<int>(c.action) << " "
        << OnboardingFlow::rawValue(c.form);
}

// The rows pair each button with the place it works and with places it is refused. For example,
// continueToReady on the instructions form gives nullopt, because that form offers Skip for Now
// instead.
INSTANTIATE_TEST_SUITE_P(
    Table, OnboardingSteps,
    ::testing::Values(
        // The tour's "Skip" and "Get Started" both lead to the access page.
        StepCase{Step::tour, Action::tourDone, AccessForm::plain, Step::access},
        StepCase{Step::tour, Action::back, AccessForm::plain, std::nullopt},
        StepCase{Step::tour, Action::continueToReady, AccessForm::granted, std::nullopt},
        StepCase{Step::access, Action::back, AccessForm::instructions, Step::tour},
        StepCase{Step::access, Action::back, AccessForm::plain, Step::tour},
        // "Skip for Now" only where the instructions show, "Continue" elsewhere.
        StepCase{Step::access, Action::skipForNow, AccessForm::instructions, Step::ready},
        StepCase{Step::access, Action::continueToReady, AccessForm::instructions, std::nullopt},
        StepCase{Step::access, Action::continueToReady, AccessForm::granted, Step::ready},
        StepCase{Step::access, Action::continueToReady, AccessForm::plain, Step::ready},
        StepCase{Step::access, Action::skipForNow, AccessForm::plain, std::nullopt},
        StepCase{Step::access, Action::tourDone, AccessForm::plain, std::nullopt},
        StepCase{Step::ready, Action::back, AccessForm::granted, Step::access},
        StepCase{Step::ready, Action::continueToReady, AccessForm::plain, std::nullopt}));

TEST(OnboardingAccessForm, InstructionsAndTheOffNoteOnlyWhereThePermissionCanBeGranted) {
    struct Case {
        bool granted;
        bool hasSettingsAddress;
        AccessForm form;
        bool note;
    };
    // Granted decides first and wins whatever the address is. Denied with an address gives the
    // instructions. Denied without one falls back to plain. The note follows the form alone and
    // shows only for instructions.
    for (const Case& c : {Case{true, true, AccessForm::granted, false},
                          Case{true, false, AccessForm::granted, false},
                          Case{false, true, AccessForm::instructions, true},
                          Case{false, false, AccessForm::plain, false}}) {
        const AccessForm form = OnboardingFlow::accessForm(c.granted, c.hasSettingsAddress);
        EXPECT_EQ(form, c.form) << c.granted << c.hasSettingsAddress;
        EXPECT_EQ(OnboardingFlow::showsAccessOffNote(form), c.note)
            << c.granted << c.hasSettingsAddress;
    }
}

TEST(OnboardingPageLayout, TheArtSideFollowsTheHeightBetween110And280) {
    struct Case {
        double height;
        double bottomRoom;
        double side;
    };
    // The rows fit side = clamp(height − bottomRoom − 230, 110, 280). For example, 517 − 8 − 230 =
    // 279, 400 − 8 − 230 = 162 and 400 − 40 − 230 = 130. Also 300 − 8 − 230 = 62, which is raised
    // to 110.
    for (const Case& c : {Case{600, 8, 280}, Case{518, 8, 280}, Case{517, 8, 279},
                          Case{400, 8, 162}, Case{348, 8, 110}, Case{300, 8, 110},
                          // A larger room under the subtitle lowers the art by as much.
                          Case{400, 40, 130}, Case{600, 100, 270}, Case{300, 40, 110}}) {
        EXPECT_DOUBLE_EQ(TourLayout::artSide(c.height, c.bottomRoom), c.side)
            << c.height << " " << c.bottomRoom;
    }
}

TEST(TutorialTourPaging, ButtonsAndArrowsOfEveryPage) {
    using TutorialTour::Button;
    using TutorialTour::Key;
    struct Case {
        int page;
        Button leading;
        Button main;
        std::optional<int> afterLeading;  // none: the tour ends
        std::optional<int> afterMain;
        std::optional<int> afterLeft;  // none: nothing changes
        std::optional<int> afterRight;
    };
    // Page 0 leads with Skip, which ends the tour (nullopt), and pages 1 to 3 lead with Back. The
    // main button is Next until page 3, whose Get Started ends the tour. The arrows mirror Back
    // and Next but never end it: Left on page 0 and Right on page 3 change nothing.
    for (const Case& c :
         {Case{0, Button::skip, Button::next, std::nullopt, 1, std::nullopt, 1},
          Case{1, Button::back, Button::next, 0, 2, 0, 2},
          Case{2, Button::back, Button::next, 1, 3, 1, 3},
          Case{3, Button::back, Button::getStarted, 2, std::nullopt, 2, std::nullopt}}) {
        EXPECT_EQ(TutorialTour::leadingButton(c.page), c.leading) << c.page;
        EXPECT_EQ(TutorialTour::mainButton(c.page), c.main) << c.page;
        EXPECT_EQ(TutorialTour::pageAfter(c.page, c.leading), c.afterLeading) << c.page;
        EXPECT_EQ(TutorialTour::pageAfter(c.page, c.main), c.afterMain) << c.page;
        EXPECT_EQ(TutorialTour::pageAfterKey(c.page, Key::left), c.afterLeft) << c.page;
        EXPECT_EQ(TutorialTour::pageAfterKey(c.page, Key::right), c.afterRight) << c.page;
    }
}

TEST(SwipeDemoPoses, MiddleLeftMiddleRightAndRound) {
    using Pose = TourLayout::SwipePose;
    const Pose middle{0, 0, 1, 1, 1};
    const Pose left{-150, -12.5, 0.6, 1.25, 1};
    const Pose right{150, 12.5, 0.6, 1, 1.25};
    // The pose repeats every four steps. Even steps are the middle, and odd steps alternate left
    // and right, so 5 is left, 7 is right and 401 is left (401 mod 4 = 1). Left and right mirror
    // each other in their first two fields, and each raises a different one of the last two to
    // 1.25.
    const std::vector<std::pair<int, Pose>> table = {{0, middle}, {1, left},   {2, middle},
                                                     {3, right},  {4, middle}, {5, left},
                                                     {7, right},  {401, left}};
    for (const auto& [step, pose] : table) {
        EXPECT_EQ(TourLayout::swipePose(step), pose) << step;
    }
}

// The model with a status it is told, and the settings page given or not.
class OnboardingModelTest : public ::testing::Test {
  protected:
    // Installs the source for the next model built. The status is read through the lambda on each
    // call, so a test changes what the model sees just by assigning status.
    void use(std::optional<std::string> settingsAddress) {
        OnboardingModel::setAccessSource({[this] { return status; }, std::move(settingsAddress)});
    }
    // Restores the empty source, so the lambda that captures this is not called after the fixture
    // is gone.
    void TearDown() override { OnboardingModel::setAccessSource({}); }

    const testing::SettingsFolder settings;
    // Denied by default, so a model built with an address starts on the instructions form.
    FullDiskAccess::Status status = FullDiskAccess::Status::denied;
};

TEST_F(OnboardingModelTest, TheAccessPageTurnsGrantedOnItsOwn) {
    use("x-settings:privacy");
    OnboardingModel model;
    model.finishTour();
    ASSERT_EQ(model.step(), "access");
    EXPECT_EQ(model.accessForm(), "instructions");
    EXPECT_TRUE(model.watchesAccess());
    // The spy is made after the change, so it counts the signal from the next poll. The wait
    // allows one poll period plus a margin.
    status = FullDiskAccess::Status::granted;
    QSignalSpy changed(&model, &OnboardingModel::accessChanged);
    ASSERT_TRUE(changed.wait(OnboardingModel::pollMilliseconds + 10000));
    EXPECT_EQ(model.accessForm(), "granted");
    model.continueToReady();
    EXPECT_EQ(model.step(), "ready");
    EXPECT_FALSE(model.showsAccessOffNote());
}

TEST_F(OnboardingModelTest, AccessIsNotReadAgainOutsideTheAccessPage) {
    use("x-settings:privacy");
    OnboardingModel model;
    status = FullDiskAccess::Status::granted;
    // Only the poll reads it again: not running, it never will.
    EXPECT_FALSE(model.watchesAccess());
    // Still instructions: the form was read while status was denied, when the model was built.
    EXPECT_EQ(model.accessForm(), "instructions");
}

TEST_F(OnboardingModelTest, WithoutASettingsPageNothingTellsTheUserToGrantAccess) {
    use(std::nullopt);
    // Unknown with no address gives the plain form, whose only way on is Continue.
    status = FullDiskAccess::Status::unknown;
    OnboardingModel model;
    model.finishTour();
    EXPECT_EQ(model.accessForm(), "plain");
    // Skip for Now is refused on the plain form, so the step stays on access.
    model.skipForNow();
    EXPECT_EQ(model.step(), "access");
    model.continueToReady();
    EXPECT_EQ(model.step(), "ready");
    EXPECT_FALSE(model.showsAccessOffNote());
}

TEST_F(OnboardingModelTest, ScanHomeFolderEndsTheOnboardingOnlyFromTheReadyPage) {
    use(std::nullopt);
    OnboardingModel model;
    QSignalSpy finished(&model, &OnboardingModel::finished);
    // Called on the tour step, it finishes nothing. finished fires only once the model is on
    // ready.
    model.scanHomeFolder();
    EXPECT_EQ(finished.count(), 0);
    model.finishTour();
    model.continueToReady();
    model.scanHomeFolder();
    EXPECT_EQ(finished.count(), 1);
}

}  // namespace
}  // namespace tandor
