#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPromise>
#include <memory>

#include "Support/WhenFinished.hpp"

namespace tandor {
namespace {

// The work's end reaches a living receiver with its result; a receiver gone
// by then hears nothing, and the program goes on.
TEST(WhenFinished, TheResultReachesOnlyAReceiverThatStillLives) {
    for (const bool receiverLives : {true, false}) {
        QPromise<int> promise;
        auto receiver = std::make_unique<QObject>();
        int received = 0;
        whenFinished(promise.future(), receiver.get(), [&](int result) { received = result; });
        if (!receiverLives) {
            receiver.reset();
        }
        promise.start();
        promise.addResult(7);
        promise.finish();
        // What the end posted to the receiver's thread is delivered.
        QCoreApplication::processEvents();
        EXPECT_EQ(received, receiverLives ? 7 : 0) << receiverLives;
    }
}

}  // namespace
}  // namespace tandor
