#include "Unit1/evaluate_command.h"

#include "Unit1/reports.h"
#include "Unit1/unit1.h"
#include "platform/clock.h"
#include "u110/reference.h"
#include "u110/testsets.h"

bool EvaluateCommand(int testIndex, TTextView& richEdit1, TTextView& richEdit2, TTextView& memo2,
                     TScoreDetail* detail) {
  WriteTestInput(testIndex);
  memo2.Clear();
  // The variable holds the wall-clock reading while the solver runs, but the
  // span is measured on the monotonic clock, so a clock change cannot distort it.
  ReferenceRunTime = Now();
  double start = MonotonicNow();
  RunReference(kReferenceName);
  ReferenceRunTime = MonotonicNow() - start;
  return Evaluate(kCandidateName, kReferenceName, testIndex, richEdit1, richEdit2, memo2, detail);
}
