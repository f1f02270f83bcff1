#include "Shell/FollowedScan.hpp"

namespace tandor {

bool FollowedScan::follow(ScanModel* model, const std::function<void(ScanModel&)>& connectTo) {
    if (model_ == model) {
        return false;
    }
    if (model_) {
        for (const QObject* source :
             {static_cast<const QObject*>(model_), static_cast<const QObject*>(model_->pile()),
              static_cast<const QObject*>(model_->changes())}) {
            QObject::disconnect(source, nullptr, follower_, nullptr);
        }
    }
    model_ = model;
    if (model_ == nullptr) {
        return true;
    }
    QObject::connect(model_, &QObject::destroyed, follower_, [this] { model_ = nullptr; });
    if (connectTo) {
        connectTo(*model_);
    }
    return true;
}

}  // namespace tandor
