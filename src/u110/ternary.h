#pragma once
// Tasks l), m) and n): the 0/1 sequence T(n), the parity of the number of
// digits 2 in the base-3 form of n (0 for negative n), and S(n), the count of
// ones among T(0..n). S descends one base-3 digit per level, so arguments of
// some 10^14 cost a few thousand steps rather than a term-by-term count.

#include <cstdint>

/// T(n): parity of the count of digits 2 in base 3; 0 for every negative n.
int32_t TernaryParity(int64_t n);

/// S(n): the number of j in 0..n with T(j) = 1; 0 for negative n.
int64_t OnesUpTo(int64_t n);
