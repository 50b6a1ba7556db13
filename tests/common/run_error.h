#pragma once
// Runs a step and hands back the message of the run-time error it raised, so
// a table of cases can state the exact text the operator would see.

#include <functional>
#include <string>

#include "common/errors.h"

/// The message of the RunError that f throws, or "" when it throws none.
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}
