#pragma once
// Time as the commands record it: a date-and-time value counts days, the time
// of day being the fraction. Elapsed times are differences of two readings of
// a monotonic clock in the same unit, so a change of the system clock during
// a run cannot make a run time negative or huge.

/// The wall clock: days since 30 December 1899, the time of day as the fraction.
double Now();

/// A monotonic reading in days, sub-microsecond resolution; only differences mean anything.
double MonotonicNow();

#include <cstdint>

/// A monotonic reading in microseconds, for the process layer's deadlines.
int64_t MonotonicUs();
