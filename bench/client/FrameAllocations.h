#pragma once
// Counts every allocation made through operator new (the replacement lives in
// FrameAllocations.cpp), so the benchmark can say how often the drawing of a frame allocates.
// The GL driver allocates with malloc and is not counted.

#include <cstdint>

class FrameAllocations {
public:
    static std::uint64_t Count();
};
