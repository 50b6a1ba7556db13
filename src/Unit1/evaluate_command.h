#pragma once
// The evaluate command without its window: write the selected test's input
// afresh, run the reference solver into "pp.pp" while timing it, then
// evaluate "Kraj.out" against it. The window and the command line share it.

#include "Unit1/scoring.h"
#include "platform/textview.h"

/// The reference result file and the candidate's result file.
constexpr char kReferenceName[] = "pp.pp";
constexpr char kCandidateName[] = "Kraj.out";

/// Returns false when "Kraj.out" is missing (the evaluator has then only
/// appended its two lines to richEdit1), true after a full evaluation, with
/// detail (when given) filled by the scoring.
bool EvaluateCommand(int testIndex, TTextView& richEdit1, TTextView& richEdit2, TTextView& memo2,
                     TScoreDetail* detail = nullptr);
