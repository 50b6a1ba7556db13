// Arbitrary bytes as a candidate result file: loading and scoring must hold
// their invariants (counts add up, lines trimmed, cut and sorted, every line
// found again, scores within their bounds) and never fail on any input.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Unit1/result_file.h"
#include "fuzz_workdir.h"
#include "Unit1/scoring.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void WriteBytes(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// A working directory of its own, with a fixed reference file holding lines of
// every kind: name, per-line and all-or-nothing letters, a repeated line, a
// line of no letter.
int32_t Setup() {
  EnterFuzzWorkDir();
  std::string reference =
      "MENO: Novy Ziak 1A G.Obec\r\na) Kocurkovsky programatorsky institut.\r\nb) 7 22 11 34\r\nb) 7 22 11 34\r\n"
      "f) 5 3 4 6 7 8 9 1 2\r\nj) 1 2 3\r\nj) 4 5 6\r\nk) 9 8 7\r\nn) 0 1 1 0\r\nZ\r\n";
  WriteBytes("pp.pp", reinterpret_cast<const uint8_t*>(reference.data()), reference.size());
  return 5 + 10 + 2 * 4 + 1 + 20 + 55 + 15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t kMax = Setup();
  WriteBytes("Kraj.out", data, size);

  TResultFile file = LoadResultFile("Kraj.out");
  int64_t counted = 0;
  for (int32_t n : file.FirstChars) counted += n;
  Check(counted == file.Count && int64_t(file.Lines.Refs.size()) == file.Count);
  for (int32_t i = 0; i < file.Count; ++i) {
    std::string_view line = LineAt(file.Lines, i);
    Check(line.size() <= size_t(kLineMax) && TrimControls(line) == line);
    Check(i == 0 || !LineLess(line, LineAt(file.Lines, i - 1)));
    Check(IsPresent(line, file.Lines, file.Count));
  }
  Check(FindName(file.Lines, file.Count).size() <= 50);

  TScoreDetail detail;
  TScoreResult score = ScoreResults("Kraj.out", "pp.pp", &detail);
  Check(score.TotalMax == kMax && score.Penalty >= 0 && score.Penalty % 5 == 0);
  // The one reading agrees with the sorted look-ups: the same name, and every
  // reference task line found exactly when it is present.
  TRiadok name = FindName(file.Lines, file.Count);
  Check(score.Name == (name.empty() ? TRiadok(kDefaultName) : name));
  TResultFile reference = LoadResultFile("pp.pp");
  size_t missing = 0, found = 0;
  for (const auto& lines : detail.Missing) missing += lines.size();
  for (TLineMark mark : detail.ReferenceMarks) found += mark == TLineMark::Found;
  size_t present = 0, tasks = 0;
  for (int32_t i = 0; i < reference.Count; ++i) {
    std::string_view line = LineAt(reference.Lines, i);
    if (line.empty() || line[0] < 'a' || line[0] > LastTask) continue;
    ++tasks;
    present += IsPresent(line, file.Lines, file.Count);
  }
  Check(found == present && missing == tasks - present);
  // Within the caps the marks explain the penalty: five points a Surplus mark.
  Check(detail.CandidateMarks.size() == std::min<size_t>(size_t(file.Count), kViewLineCap));
  Check(detail.UnmatchedCount >= int64_t(detail.Unmatched.size()) && detail.Unmatched.size() <= kUnmatchedListed);
  if (file.Count <= kViewLineCap) {
    int64_t surplus = 0;
    for (TLineMark mark : detail.CandidateMarks) surplus += mark == TLineMark::Surplus;
    Check(5 * surplus == score.Penalty);
  }
  Check(score.NameBonus == (score.Name == "xy" ? 0 : 5) && !score.Name.empty());
  int32_t earned = score.NameBonus - score.Penalty;
  for (const TTaskScore& s : TaskScores) {
    Check(0 <= s.Earned && s.Earned <= s.MaxPoints);
    earned += s.Earned;
  }
  Check(score.TotalEarned == earned);
  return 0;
}
