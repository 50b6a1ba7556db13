#pragma once
// Task b): the Collatz sequence of N (3x + 1 after an odd term, x div 2 after an
// even one, stopping at the first term that is 1 or less) and seven statistics
// of it. Terms and sums are 32-bit and trap on overflow.

#include <cstdint>

struct TCollatzStats {
  int32_t TermCount = 0;       // N and the final term included
  int32_t Sum = 0;
  double Average = 0;          // Sum / TermCount, stored as a double
  int32_t MaxTerm = 0;         // never below 1
  int32_t EvenCount = 0;       // 0 and negative even terms count
  int32_t AboveAverage = 0;    // terms strictly above the stored Average
  int32_t LongestEvenRun = 0;  // longest block of consecutive even terms
};

/// Filled by CollatzStatistics, read by task b) to write its lines.
extern TCollatzStats CollatzStats;

/// The term after x (x > 1): 3x + 1 when odd, x div 2 when even; "Integer overflow" past 32 bits.
int32_t CollatzSuccessor(int32_t x);

/// Overwrites every field of CollatzStats with the statistics of N's sequence.
void CollatzStatistics(int32_t n);
