#pragma once
// The evaluation as the evaluate command runs it: score the candidate's file,
// write the run report "p.vys" and append one row to the results table
// "vysledky.vys" (created with its header the first time), then show both
// result files and the report and delete the reference file and the report.

#include <string>

#include "Unit1/scoring.h"
#include "platform/textview.h"

/// Evaluates the candidate file against the reference file for test index
/// testIndex (the test number is that + 1). A missing candidate file only
/// appends two lines to richEdit1 and returns false; otherwise returns true,
/// with detail (when given) filled by the scoring.
bool Evaluate(const std::string& candidateName, const std::string& referenceName, int testIndex,
              TTextView& richEdit1, TTextView& richEdit2, TTextView& memo2, TScoreDetail* detail = nullptr);
