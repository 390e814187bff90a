// Lowers Qt's allocation limit for a test, to stand for a picture too large to hold,
// and restores it.
#pragma once

#include <QImageReader>

namespace ss::test {

class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : saved_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(saved_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int saved_;
};

}  // namespace ss::test
