/*
 * Reads the system clock as a count of days, with the time of day as the fraction, and the steady
 * clock as days or microseconds for elapsed times.
 */
#include "platform/clock.h"

#include <chrono>

namespace {

constexpr double kNanosecondsPerDay = 86400.0 * 1e9;
// Days from 30 December 1899 (day 0 of the date-and-time value) to 1 January 1970.
constexpr double kUnixEpochDay = 25569.0;

}  // namespace

double Now() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  // Example: 43200 seconds past the Unix epoch is 0.5 days, so the result is 25569.5.
  return kUnixEpochDay + double(ns) / kNanosecondsPerDay;
}

double MonotonicNow() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch()).count();
  return double(ns) / kNanosecondsPerDay;
}

int64_t MonotonicUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
