#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "Shell/ScanModel.hpp"
#include "Support/DiskChanges.hpp"

namespace tandor::testing {

// Waits for the commit that the pile runs on the background pool to end.
inline void waitForCommit(ScanModel& scan) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.changes()->isCommitting(); }, 20'000));
}

// Commits the scan model's pile and waits for the commit to end.
inline void commitPile(ScanModel& scan) {
    scan.pile()->commit();
    waitForCommit(scan);
}

}  // namespace tandor::testing
