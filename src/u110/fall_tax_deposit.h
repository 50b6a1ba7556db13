#pragma once
// Tasks c), d) and e): a tower's height from a fall time, a tax equal to the
// smaller (in absolute value) root of a quadratic cut to an integer, and a
// deposit compounded monthly for a year. The exam compares the printed digits,
// so every expression is evaluated in extended precision in a fixed order and
// rounded to a double exactly where the exam's own program stores one.

#include "u110/tasks.h"  // TaskC, TaskD, TaskE

/// Standard gravity, the extended value nearest to 9.80665.
constexpr long double kGravity = 9.80665L;
