#pragma once
// Scoring of a candidate result file against the reference result file. Every
// reference line that begins with a task letter is an expected answer: most
// letters earn their points per line found among the candidate's lines, j and
// k only when all their lines are found. A name earns 5 points unless it is
// "xy", and every candidate line beyond the reference's count of lines with
// the same first character costs 5. The candidate's file is read once, line by
// line, against a table of the reference's lines, so a file of any size is
// scored in memory bounded by the reference file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Unit1/result_file.h"
#include "common/real.h"
#include "platform/textview.h"

struct TTaskScore {
  std::string Tag;        // the letter and "x": its lines are looked up
  int32_t Points = 0;     // per line, or for the whole letter when PerLine is 0
  int32_t PerLine = 0;
  bool AllFound = false;  // every line of the letter visited so far was present
  int32_t MaxPoints = 0;
  int32_t Earned = 0;
};

constexpr char LastTask = 'n';

/// The scoring records of the letters "a" to LastTask; the last evaluation's results stay in them.
extern std::array<TTaskScore, LastTask - 'a' + 1> TaskScores;

/// The record of a letter; a letter outside "a" to LastTask is "Range check error".
TTaskScore& TaskScore(char letter);

/// The name given when the candidate's file names nobody.
extern const char* const kDefaultName;

struct TScoreResult {
  TRiadok Name;
  int32_t NameBonus = 0;
  int32_t Penalty = 0;
  int32_t TotalEarned = 0;
  int32_t TotalMax = 0;
  Extended Percentage = 0;
};

/// How an evaluation judged one line of a result file, by the line's place in the file.
enum class TLineMark : uint8_t {
  None,       // reference: a line of no task letter (the name line, an empty line)
  Found,      // reference: a task line that the candidate's file contains
  Missing,    // reference: a task line that the candidate's file lacks
  Matched,    // candidate: equals a reference line (trimmed, cut at 55)
  Unmatched,  // candidate: equals no reference line
  Surplus,    // candidate: one of the lines the surplus penalty was charged for (matched or not)
};

/// How many unmatched candidate lines the details list; all are counted.
constexpr size_t kUnmatchedListed = 1000;

/// Why the points came out as they did, line by line. The surplus penalty of a
/// first character is blamed on the candidate's lines with that character,
/// unmatched ones first, latest in the file first, then the latest matched ones;
/// so, within the caps, the Surplus marks times 5 are the penalty.
struct TScoreDetail {
  std::vector<TLineMark> ReferenceMarks;  // reference file's lines in file order, at most kViewLineCap
  std::vector<TLineMark> CandidateMarks;  // candidate file's lines in file order, at most kViewLineCap
  std::array<std::vector<std::string>, LastTask - 'a' + 1> Missing;  // per letter: missing reference lines, reference file order
  std::vector<std::string> Unmatched;     // candidate lines (trimmed, cut) equal to no reference line, file order, at most kUnmatchedListed
  int64_t UnmatchedCount = 0;             // all of them
  TScoreResult Score;                     // the name, bonus, penalty and totals these lines explain
};

/// Reads both files, fills TaskScores and returns the name, bonus, penalty and
/// totals; with detail, also says which lines counted how.
TScoreResult ScoreResults(const std::string& candidateName, const std::string& referenceName,
                          TScoreDetail* detail = nullptr);
