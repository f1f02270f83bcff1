#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "History/HistoryModel.hpp"

namespace tandor::testing {

// Waits for the put-back that History runs on the background pool to end.
inline void waitForPutBack(const HistoryModel& history) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history.isRestoring(); }, 10'000));
}

}  // namespace tandor::testing
