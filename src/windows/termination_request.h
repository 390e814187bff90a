// The request to end the process with a status instead of running (or after
// leaving) the event loop: start-up raises it where it cannot exit at once.
#pragma once

namespace ss {

class TerminationRequest {
public:
    // The first request's status wins; a running event loop is left.
    void Request(int status);
    bool Requested() const { return requested_; }
    int Status() const { return status_; }

private:
    bool requested_ = false;
    int status_ = 0;
};

}  // namespace ss
