#pragma once
// The prepare command below the window: a stale "Zenit.OUT" goes, the last
// candidate run (its time and facts) is forgotten, and the selected test's input file is
// written. The access code and the views stay with the window.

#include <cstdint>

/// Deletes "Zenit.OUT" if present, sets CandidateRunTime to 0, forgets
/// LastRunFacts and writes the
/// input file of test index testIndex. A failed delete stops it before the rest.
void PrepareInput(int32_t testIndex);
