#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <utility>

namespace tandor {

// Calls done on receiver's thread with the future's result once it has
// finished, or never when receiver is gone by then. QFuture::then with a
// context object asserts that the object still lives when the work ends, so
// a view closed while its work runs would end the program.
template <typename T, typename Done>
void whenFinished(QFuture<T> future, QObject* receiver, Done done) {
    auto* watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    watcher->setFuture(std::move(future));
}

}  // namespace tandor
