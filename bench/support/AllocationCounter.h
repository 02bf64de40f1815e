#pragma once
// AllocationCounter: every global operator new of a benchmark program is counted, so a
// benchmark can show that a steady frame allocates nothing. Linking this file's library
// replaces the program's operator new and delete.

#include <cstdint>

// Allocations so far in this program.
[[nodiscard]] std::uint64_t AllocationCount() noexcept;
// Counts one allocation made outside operator new (a library's own allocator hook).
void CountAllocation() noexcept;
