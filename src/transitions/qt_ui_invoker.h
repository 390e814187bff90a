// The UI invoker of the application: tasks run in the Qt event loop of the thread
// that a given context object lives in.
#pragma once

#include "transitions/ui_invoker.h"

class QObject;

namespace ss {

class QtUiInvoker final : public UiInvoker {
public:
    explicit QtUiInvoker(QObject* uiContext) : context_(uiContext) {}

    void RunBlocking(const std::function<void()>& task) override;
    void Post(std::function<void()> task) override;
    void ServeUntil(const std::function<bool()>& done) override;

private:
    QObject* context_;
};

}  // namespace ss
