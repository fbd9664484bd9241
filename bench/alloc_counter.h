#pragma once
// Counts the heap allocations of this program: the benchmark binary replaces the global
// operator new (alloc_counter.cpp), so the counts are measured, not estimated.
#include <cstdint>

namespace pomrin::bench {

// Allocations made through operator new since the program started.
uint64_t allocations();

}  // namespace pomrin::bench
