#pragma once

#include <juce_core/juce_core.h>

/** The vector units that the sound's loops are compiled for. Every one gives the same bits:
    the loops keep their order of operations, and none fuses a multiply with an add.
*/
enum class VectorUnit
{
    baseline,  // what every machine of the build's architecture has (SSE2 on x86-64)
    avx2,      // x86's eight-lane float vectors, where the compiler can target them
    avx512     // x86's sixteen-lane float vectors, likewise
};

/** Whether this machine runs the sound's loops on the unit. */
bool canRun (VectorUnit unit) noexcept;

/** The unit the sound's loops use: the widest this machine runs, unless chosen otherwise. */
VectorUnit activeVectorUnit() noexcept;

/** Makes the sound's loops use a unit that this machine runs, from their next run on; one it
    cannot run is ignored. For the tests that hold every unit's output to the reference.
*/
void chooseVectorUnit (VectorUnit unit) noexcept;

#if JUCE_INTEL && (JUCE_GCC || JUCE_CLANG)
 #define KELVARO_HAS_WIDE_VECTOR_LOOPS 1
#else
 #define KELVARO_HAS_WIDE_VECTOR_LOOPS 0
#endif

/** Runs loops (a callable) on the active vector unit: for a wide one, compiled for it with
    every call inside inlined, so that the loops vectorise as wide as it is. Every loop that
    the callable reaches must be inline, in the caller's file or a header, and its file must
    not let the compiler fuse multiplies with adds (-ffp-contract=off), which AVX-512 offers.
*/
template <typename Loops>
void runOnActiveVectorUnit (Loops&& loops) noexcept
{
   #if KELVARO_HAS_WIDE_VECTOR_LOOPS
    switch (activeVectorUnit())
    {
        case VectorUnit::avx512:
            [&loops]() __attribute__ ((target ("avx512f"), flatten)) { loops(); }();
            return;

        case VectorUnit::avx2:
            [&loops]() __attribute__ ((target ("avx2"), flatten)) { loops(); }();
            return;

        case VectorUnit::baseline:
            break;
    }
   #endif

    loops();
}
