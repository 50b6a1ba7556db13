#pragma once
// State shared by the window's commands and the evaluator.

#include <cstdint>

#include "platform/process.h"

/// Elapsed wall-clock times in days: of the last candidate run (0 after a
/// prepare) and of the last reference run.
extern double CandidateRunTime;
extern double ReferenceRunTime;

/// The run command's time limit in milliseconds; 1000 at start.
extern int32_t TimeLimit;

/// How the last candidate run ended, its CPU time and memory; set by every run
/// that gets as far as a start, reset (nothing run) by a prepare.
extern TRunFacts LastRunFacts;
