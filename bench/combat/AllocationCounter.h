#pragma once
// Counts every allocation the program makes through operator new (its replacement lives in
// AllocationCounter.cpp), so a benchmark can show how often a part of a step allocates.
// Libraries that call malloc themselves (Bullet) are not counted.

#include <cstdint>

class AllocationCounter {
public:
    static std::uint64_t Count();
};
