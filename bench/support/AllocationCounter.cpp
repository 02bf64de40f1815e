/*
 * Replaces the global operator new and delete so that each allocation request adds one to a shared
 * counter before memory is taken from the C heap. Callers read the total before and after a
 * stretch of code and subtract; frees leave it unchanged. Allocators that bypass operator new can
 * join in by calling CountAllocation themselves.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The benchmarks are single-threaded, so a relaxed load-and-store is enough and keeps a
// locked instruction out of the measured code.
namespace {
// Constant-initialized, so it is ready even when another file's static initializer allocates
// first.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    CountAllocation();
    // malloc(0) may return null, which would look like exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    CountAllocation();
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign rejects alignments below a pointer's size: with 8-byte pointers, 4 becomes 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, align, size == 0 ? 1 : size) == 0) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Failure returns null; going through Allocate could throw out of a noexcept function and
// terminate.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    CountAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

// free accepts null and blocks from both malloc and posix_memalign, so the aligned forms below
// need no separate path.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

std::uint64_t AllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }

// Must not allocate through operator new, which would call back into it.
void CountAllocation() noexcept {
    g_allocations.store(g_allocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
