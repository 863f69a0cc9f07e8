/*
 * Replaces the global operator new and delete with versions built on malloc and free, and adds one
 * to an atomic counter for each allocation made while counting is switched on.
 */
#include "tests/engine/ui/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};
} // namespace

namespace engine::testing {

void StartCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}

std::size_t StopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}

} // namespace engine::testing

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
