#pragma once
// What the grader keeps of one finished run: how the program ended, and when
// its "Kraj.out" was evaluated, the table row, the scores and the lines it
// missed or had in surplus. Each run's record is a small text file in its run
// folder, written last and in one piece, so a run with a record is done and a
// batch started again continues with the runs that have none.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"

struct TLetterPoints {
  int32_t Max = 0;
  int32_t Earned = 0;
};

struct TRunRecord {
  TRunFacts Facts;
  bool Isolated = true;
  bool Evaluated = false;             // a "Kraj.out" was there and was scored
  std::string EvaluationError;        // a run-time error of the evaluation, if any
  std::string Row;                    // the results table's row, exactly as the window writes it
  std::vector<std::string> Report;    // the run report's lines
  std::string Name;                   // the examinee's name as scored
  std::array<TLetterPoints, 14> Points{};
  int32_t Penalty = 0;
  int32_t Earned = 0;
  int32_t Max = 0;
  std::string Percent;                // as the run report writes it, "82.5"
  std::array<std::vector<std::string>, 14> Missing;  // per letter, the reference lines not found
  std::vector<std::string> Unmatched;  // candidate lines equal to no reference line
  int64_t UnmatchedCount = 0;
};

/// The record as text and back. Bytes of a candidate's lines are kept exactly.
std::string RecordText(const TRunRecord& record);
bool ParseRecord(const std::string& text, TRunRecord& record);

/// Writes the file in one piece (a temporary file renamed over it).
void WriteFileAtomically(const std::string& path, const std::string& bytes);
/// Reads a whole regular file; false when it is missing or not a regular file.
bool ReadRegularFile(const std::string& path, std::string& bytes);
