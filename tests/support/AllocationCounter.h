#pragma once

#include <cstdint>

/** Counts the heap allocations that the calling thread makes while this object lives.

    The test binary replaces the global operator new, and on glibc the malloc family as
    well (which is how JUCE's own buffers allocate), so both kinds are seen; under a
    sanitizer, whose runtime owns the allocator, its allocation hook counts instead.
    Allocations on other threads are never counted.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;

    /** The allocations made on this thread since construction. */
    int64_t count() const noexcept;

private:
    const int64_t startCount;
};
