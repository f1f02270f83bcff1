/*
 * Raises the soft open-file limit to the hard limit when it is lower, and ignores a failing
 * setrlimit.
 */
#include "TandorCore/DescriptorLimit.hpp"

#include <sys/resource.h>

namespace tandor {

void raiseDescriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace tandor
