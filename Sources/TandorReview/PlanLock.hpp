#pragma once

#include <string>
#include <vector>

#include "TandorReview/UUID.hpp"

namespace tandor {

// A planned sorting move under way, for the object's lifetime: a lock on one
// byte, chosen by the plan's id, of "<store file>.moving". Another store, in
// this process or another, then leaves that plan alone instead of settling it
// as a move cut short; the lock goes with the process that holds it, however
// it ends. Throws FileError when the lock file cannot be opened or locked, or
// is not a regular file.
class PlanLock {
  public:
    PlanLock(const std::string& storePath, const UUID& id);
    // The plans of all these ids at once, through one open file.
    PlanLock(const std::string& storePath, const std::vector<UUID>& ids);
    PlanLock(const PlanLock&) = delete;
    PlanLock& operator=(const PlanLock&) = delete;
    ~PlanLock();

    // True while any PlanLock holds the plan with this id. Throws FileError
    // when something other than a regular file is at the lock file's name.
    static bool isHeld(const std::string& storePath, const UUID& id);

  private:
    int fd_;
};

}  // namespace tandor
