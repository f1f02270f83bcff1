/*
 * Switches which scan model a view model follows, dropping the old connections before new ones are
 * made.
 */
#include "Shell/FollowedScan.hpp"

namespace tandor {

bool FollowedScan::follow(ScanModel* model, const std::function<void(ScanModel&)>& connectTo) {
    if (model_ == model) {
        return false;
    }
    if (model_) {
        // Cuts every connection from the old model, its pile and its change record to the
        // follower, on any signal and to any slot.
        for (const QObject* source : {static_cast<const QObject*>(model_.data()),
                                      static_cast<const QObject*>(model_->pile()),
                                      static_cast<const QObject*>(model_->changes())}) {
            QObject::disconnect(source, nullptr, follower_, nullptr);
        }
    }
    model_ = model;
    if (model_ && connectTo) {
        connectTo(*model_);
    }
    return true;
}

}  // namespace tandor
