// Records the largest single allocation made through operator new while a probe is
// alive. Linking allocation_probe.cpp replaces the global operator new of the program.
#pragma once

#include <cstddef>

namespace ss::test {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t Largest() const;
};

}  // namespace ss::test
