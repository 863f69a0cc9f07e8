#pragma once
// Counts the heap allocations made between Start and Stop (this test program replaces the global
// operator new to do so).

#include <cstddef>

namespace engine::testing {

void StartCountingAllocations();
// How many allocations were made since StartCountingAllocations.
std::size_t StopCountingAllocations();

} // namespace engine::testing
