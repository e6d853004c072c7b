// Counts heap allocations, so a benchmark can report how many a frame makes.
#pragma once

namespace bench {

/// Allocations through operator new since the program started. Linking
/// bench_support replaces the global operator new to count them.
long allocations();

}  // namespace bench
