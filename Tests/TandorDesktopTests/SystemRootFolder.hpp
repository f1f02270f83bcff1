#pragma once

#include <string>

#include "SystemData/SystemDataModel.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// A fresh folder that System Data models made meanwhile take for the system's
// root, so that they measure the folders a test puts there and nothing of the
// machine; the root before it comes back afterwards.
class SystemRootFolder {
  public:
    SystemRootFolder() : previous_(SystemDataModel::systemRoot()) {
        SystemDataModel::setSystemRoot(folder_.path());
    }
    SystemRootFolder(const SystemRootFolder&) = delete;
    SystemRootFolder& operator=(const SystemRootFolder&) = delete;
    ~SystemRootFolder() { SystemDataModel::setSystemRoot(previous_); }

    const std::string& path() const { return folder_.path(); }
    std::string operator/(const std::string& relative) const { return folder_ / relative; }

  private:
    std::string previous_;
    TemporaryFolder folder_;
};

}  // namespace tandor::testing
