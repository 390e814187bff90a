#include "transitions/qt_ui_invoker.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace ss {

void QtUiInvoker::RunBlocking(const std::function<void()>& task) {
    if (QThread::currentThread() == context_->thread()) return task();
    // Exceptions must not cross the event loop; carry them back to the caller.
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        context_,
        [&] {
            try {
                task();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error) std::rethrow_exception(error);
}

void QtUiInvoker::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

void QtUiInvoker::ServeUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace ss
