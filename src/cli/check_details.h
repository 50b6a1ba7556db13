#pragma once
// What a check found, beyond the run report: how the program ended, and for
// every task letter the reference lines the candidate's file lacks and its
// lines that equal no reference line. As one JSON object for scripts, or as
// lines for a terminal; both in UTF-8 (the files' lines are Windows-1250).

#include <string>
#include <vector>

#include "Unit1/scoring.h"
#include "platform/process.h"

struct TCheckFacts {
  std::string Program;                    // as given on the command line
  int TestNumber = 1;                     // 1, 2 or 3
  TRunFacts Run;
  const TScoreDetail* Detail = nullptr;   // null when there was no "Kraj.out" to score
};

/// The check as one JSON object on one line. Per letter the points come from
/// TaskScores, so it must be called right after the evaluation it describes.
std::string CheckJson(const TCheckFacts& facts);

/// Per task letter the points lost, the missing reference lines ("- ") and the
/// candidate's unmatched lines of that letter ("+ "); then the unmatched lines
/// of no task letter. Letters with nothing to say are left out.
std::vector<std::string> DetailLines(const TScoreDetail& detail);
