/*
 * Checks that raiseDescriptorLimit lifts the process's soft limit on open files up to its hard
 * limit, after first lowering the soft limit so that the raise can be seen.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "TandorCore/DescriptorLimit.hpp"

namespace tandor {
namespace {

TEST(DescriptorLimit, RaisesTheSoftLimitToTheHardOne) {
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The soft limit can't be set above the hard one, so a hard limit under 64 leaves nothing to
    // lower.
    if (limit.rlim_max < 64) {
        GTEST_SKIP() << "the hard limit of open files is too low to lower the soft one";
    }
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    raiseDescriptorLimit();

    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, hard);
}

}  // namespace
}  // namespace tandor
