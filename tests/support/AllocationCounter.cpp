#include "AllocationCounter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// A sanitizer's runtime owns malloc and operator new, so replacing them would hand its
// pointers to glibc's free; under one, its allocation hook does the counting instead.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define KELVARO_SANITIZER_OWNS_ALLOCATOR 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define KELVARO_SANITIZER_OWNS_ALLOCATOR 1
 #endif
#endif

#if defined (KELVARO_SANITIZER_OWNS_ALLOCATOR)
 #include <sanitizer/allocator_interface.h>
#endif

namespace
{
    // Constant-initialised, so reading it never allocates, even inside malloc.
    thread_local int64_t allocationsOnThisThread = 0;

    void noteAllocation() noexcept
    {
        ++allocationsOnThisThread;
    }
}

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (allocationsOnThisThread)
{
}

int64_t ScopedAllocationCounter::count() const noexcept
{
    return allocationsOnThisThread - startCount;
}

//==============================================================================
#if defined (KELVARO_SANITIZER_OWNS_ALLOCATOR)
namespace
{
    void noteSanitizerAllocation (const volatile void*, std::size_t) { noteAllocation(); }
    void ignoreSanitizerFree (const volatile void*) {}

    [[maybe_unused]] const bool allocationHookInstalled
        = __sanitizer_install_malloc_and_free_hooks (noteSanitizerAllocation, ignoreSanitizerFree) != 0;
}
#else
namespace
{
   #if defined (__GLIBC__)
    // malloc itself counts, so operator new must not count a second time.
    constexpr bool operatorNewCounts = false;
   #else
    constexpr bool operatorNewCounts = true;
   #endif

    void* allocate (std::size_t size) noexcept
    {
        if (operatorNewCounts)
            noteAllocation();

        // Every allocation must be distinct, even an empty one.
        return std::malloc (size == 0 ? 1 : size);
    }

    // Over-allocates and keeps the original pointer just below the aligned one, which
    // works on every platform without a matching aligned free.
    void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
    {
        const auto align = static_cast<std::size_t> (alignment);
        auto* raw = allocate (size + align + sizeof (void*));

        if (raw == nullptr)
            return nullptr;

        const auto firstFree = reinterpret_cast<std::uintptr_t> (raw) + sizeof (void*);
        auto* aligned = reinterpret_cast<void**> ((firstFree + align - 1) & ~(std::uintptr_t) (align - 1));
        aligned[-1] = raw;
        return aligned;
    }

    void freeAligned (void* pointer) noexcept
    {
        if (pointer != nullptr)
            std::free (static_cast<void**> (pointer)[-1]);
    }
}

// The array and nothrow forms forward to these by default.
void* operator new (std::size_t size)
{
    if (auto* pointer = allocate (size))
        return pointer;

    throw std::bad_alloc();
}

void operator delete (void* pointer) noexcept
{
    std::free (pointer);
}

void operator delete (void* pointer, std::size_t) noexcept
{
    std::free (pointer);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (auto* pointer = allocateAligned (size, alignment))
        return pointer;

    throw std::bad_alloc();
}

void operator delete (void* pointer, std::align_val_t) noexcept
{
    freeAligned (pointer);
}

void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept
{
    freeAligned (pointer);
}

//==============================================================================
#if defined (__GLIBC__)
// glibc lets a program supply its own malloc; these count and hand over to glibc's.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t numElements, std::size_t elementSize) noexcept
    {
        noteAllocation();
        return __libc_calloc (numElements, elementSize);
    }

    void* realloc (void* pointer, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer) noexcept
    {
        __libc_free (pointer);
    }
}
#endif
#endif
