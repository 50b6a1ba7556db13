#pragma once
// Scoring of a candidate result file against the reference result file. Every
// reference line that begins with a task letter is an expected answer: most
// letters earn their points per line found among the candidate's lines, j and
// k only when all their lines are found. A name earns 5 points unless it is
// "xy", and every candidate line beyond the reference's count of lines with
// the same first character costs 5.

#include <array>
#include <cstdint>
#include <string>

#include "Unit1/result_file.h"
#include "common/real.h"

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

/// Loads both files, fills TaskScores and returns the name, bonus, penalty and totals.
TScoreResult ScoreResults(const std::string& candidateName, const std::string& referenceName);
