#include "VectorUnit.h"

#include <atomic>

namespace
{
    VectorUnit widestOnThisMachine() noexcept
    {
        for (const auto unit : { VectorUnit::avx512, VectorUnit::avx2 })
            if (canRun (unit))
                return unit;

        return VectorUnit::baseline;
    }

    std::atomic<VectorUnit> active { widestOnThisMachine() };
}

bool canRun (VectorUnit unit) noexcept
{
    if (unit == VectorUnit::baseline)
        return true;

   #if KELVARO_HAS_WIDE_VECTOR_LOOPS
    // Also asks whether the system saves the wide registers. This may run before the
    // compiler's own start-up code has looked at the processor.
    __builtin_cpu_init();
    return unit == VectorUnit::avx512 ? __builtin_cpu_supports ("avx512f") : __builtin_cpu_supports ("avx2");
   #else
    return false;
   #endif
}

VectorUnit activeVectorUnit() noexcept
{
    return active.load (std::memory_order_relaxed);
}

void chooseVectorUnit (VectorUnit unit) noexcept
{
    if (canRun (unit))
        active.store (unit, std::memory_order_relaxed);
}
