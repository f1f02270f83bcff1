#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "Shell/ScanModel.hpp"

namespace tandor {

// The scan model a view model follows, with the connections it makes to it,
// its pile and its change record: following another one drops them all
// first. Main thread only.
class FollowedScan {
  public:
    explicit FollowedScan(QObject* follower) : follower_(follower) {}

    ScanModel* get() const { return model_; }
    ScanModel* operator->() const { return model_; }
    explicit operator bool() const { return model_ != nullptr; }

    // Follows model from now on: drops the follower's connections to the one
    // before and lets connectTo make those to model, when there is one. False,
    // doing nothing, when model is the one followed already.
    bool follow(ScanModel* model, const std::function<void(ScanModel&)>& connectTo = {});

  private:
    QObject* follower_;
    QPointer<ScanModel> model_;
};

}  // namespace tandor
