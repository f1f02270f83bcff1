#include <QtQml/qqmlextensionplugin.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "ApplicationStart.hpp"
#include "Support/BackgroundPool.hpp"
#include "SystemRootFolder.hpp"
#include "TestSupport/TemporaryFolder.hpp"

Q_IMPORT_QML_PLUGIN(TandorPlugin)
Q_IMPORT_QML_PLUGIN(Tandor_SharedPlugin)

// Qt 6.4's software scene graph, which the offscreen platform uses, never
// frees the texture of an image shown in a window, nor the decoded image it
// holds (every Image leaks, even a plain PNG). Qt's libraries are built
// without frame pointers, so the leaks' stacks end in the library that
// allocated: the suppressions name the libraries. Our own allocations keep
// our frames and are still reported. The items Qt leaks so carry, once
// accessibility is on, the QML data of their accessible attachments, which
// lives and dies with its object. Read by LeakSanitizer at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui.so\n"
           "leak:libQt6Quick.so\n"
           "leak:QQmlData::createQQmlData\n";
}

namespace {

// Gives every test a system root of its own, so that no System Data view a
// test shows reads the machine's /var or /tmp, whose size has no bound.
class SystemRootPerTest final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        root_ = std::make_unique<tandor::testing::SystemRootFolder>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { root_.reset(); }

  private:
    std::unique_ptr<tandor::testing::SystemRootFolder> root_;
};

}  // namespace

// The view models and views need a running Qt application; the tests run
// without a display, on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tandor::ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SystemRootPerTest);
    // The application's work reads HOME and the XDG folders on the pool.
    tandor::testing::beforeEnvironmentChanges() = [] {
        tandor::BackgroundPool::shared()->waitForDone(60'000);
    };
    return RUN_ALL_TESTS();
}
