#pragma once
#include <cstdint>

// Counts heap allocations made through operator new in the benchmark binary, so benchmarks can
// report how many allocations a pass makes.
namespace bench {
std::uint64_t AllocationCount();
}
