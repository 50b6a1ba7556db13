// Scoring: points per letter, the name bonus, the surplus penalty and the totals.

#include "Unit1/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Unit1/result_lines.h"
#include "common/errors.h"

namespace {

const Lines kReference = {"MENO: Novy Ziak 1A G.Obec", "a) Kocurkovsky programatorsky institut.",
                          "b) 1", "b) 2", "j) 1", "j) 2", "k) 9", "n) 3"};
const int32_t kReferenceMax = 5 + 10 + 2 * 4 + 20 + 55 + 15;

Lines Reversed(Lines lines) {
  std::reverse(lines.begin(), lines.end());
  return lines;
}

Lines Without(Lines lines, const std::string& line) {
  lines.erase(std::find(lines.begin(), lines.end(), line));
  return lines;
}

TEST(ScoreResultsTest, NameBonusPenaltyAndTotals) {
  const std::string head(52, 'n');
  struct Case {
    const char* what;
    Lines candidate, reference;
    const char* name;
    int32_t bonus, penalty, earned, max;
  } cases[] = {
      {"equal files in any order", Reversed(kReference), kReference, "Novy Ziak 1A G.Obec", 5, 0,
       kReferenceMax, kReferenceMax},
      {"empty candidate", {}, kReference, " Opytaj sa suseda ako sa volas!!!!", 5, 0, 5, kReferenceMax},
      {"no name line", Without(kReference, kReference[0]), kReference, " Opytaj sa suseda ako sa volas!!!!", 5,
       0, kReferenceMax, kReferenceMax},
      {"empty reference", {"MENO: A", "a) 1", "x"}, {}, "A", 5, 15, -10, 5},
      {"name xy", {"MENO: xy"}, kReference, "xy", 0, 0, 0, kReferenceMax},
      {"name xy without blank", {"MENO:xy"}, kReference, "xy", 0, 0, 0, kReferenceMax},
      {"name XY", {"MENO: XY"}, kReference, "XY", 5, 0, 5, kReferenceMax},
      {"leading blank matches but is surplus", {" a) 1"}, {"a) 1"}, " Opytaj sa suseda ako sa volas!!!!", 5, 5,
       10, 15},
      {"empty candidate line is surplus", {"a) 1", ""}, {"a) 1"}, " Opytaj sa suseda ako sa volas!!!!", 5, 5, 10,
       15},
      {"wrong answer costs no penalty", {"a) 2"}, {"a) 1"}, " Opytaj sa suseda ako sa volas!!!!", 5, 0, 5, 15},
      {"surplus by first character", {"a) 1", "a) 2", "a) 3", "MENO: A"}, {"a) 1"}, "A", 5, 15, 0, 15},
      {"equal in the first 55 characters", {"n) " + head + "tail one"}, {"n) " + head + "other tail"},
       " Opytaj sa suseda ako sa volas!!!!", 5, 0, 20, 20},
      {"one candidate line satisfies a doubled reference line", {"b) 1"}, {"b) 1", "b) 1"},
       " Opytaj sa suseda ako sa volas!!!!", 5, 0, 13, 13},
      {"lines of no task letter earn nothing", {"o) 1", "A) 1"}, {"o) 1", "A) 1", "MENO: x", ""},
       " Opytaj sa suseda ako sa volas!!!!", 5, 0, 5, 5},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteLines("Kraj.out", c.candidate);
    WriteLines("pp.pp", c.reference);
    TScoreResult score = ScoreResults("Kraj.out", "pp.pp");
    EXPECT_EQ(score.Name, c.name) << c.what;
    EXPECT_EQ(score.NameBonus, c.bonus) << c.what;
    EXPECT_EQ(score.Penalty, c.penalty) << c.what;
    EXPECT_EQ(score.TotalEarned, c.earned) << c.what;
    EXPECT_EQ(score.TotalMax, c.max) << c.what;
    EXPECT_EQ(score.Percentage, Extended(c.earned) / c.max * 100) << c.what;
  }
}

TEST(ScoreResultsTest, PerLineAndAllOrNothingLetters) {
  struct Case {
    const char* what;
    Lines candidate, reference;
    char letter;
    int32_t max, earned;
  } cases[] = {
      {"per line, two of three", {"b) 1", "b) x", "b) 3"}, {"b) 1", "b) 2", "b) 3"}, 'b', 12, 8},
      {"j all found", {"j) 1", "j) 2"}, {"j) 2", "j) 1"}, 'j', 20, 20},
      {"j one wrong", {"j) 1", "j) X"}, {"j) 1", "j) 2"}, 'j', 20, 0},
      {"j first missing", {"j) 2"}, {"j) 1", "j) 2"}, 'j', 20, 0},
      {"k one missing", {"k) 1", "k) 2"}, {"k) 1", "k) 2", "k) 3"}, 'k', 55, 0},
      {"k without reference lines", {"k) 1"}, {"a) 1"}, 'k', 0, 0},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteLines("Kraj.out", c.candidate);
    WriteLines("pp.pp", c.reference);
    ScoreResults("Kraj.out", "pp.pp");
    EXPECT_EQ(TaskScore(c.letter).MaxPoints, c.max) << c.what;
    EXPECT_EQ(TaskScore(c.letter).Earned, c.earned) << c.what;
  }
}

TEST(ScoreResultsTest, EveryEvaluationStartsFromZero) {
  ScopedWorkDir dir;
  WriteLines("Kraj.out", {"k) 1"});
  WriteLines("pp.pp", {"k) 1", "a) 1"});
  ScoreResults("Kraj.out", "pp.pp");
  WriteLines("pp.pp", {"a) 1"});
  TScoreResult score = ScoreResults("Kraj.out", "pp.pp");
  EXPECT_EQ(TaskScore('k').MaxPoints, 0);
  EXPECT_EQ(TaskScore('k').Earned, 0);
  EXPECT_EQ(TaskScore('a').MaxPoints, 10);
  EXPECT_EQ(score.TotalMax, 15);
}

TEST(ScoreResultsTest, LettersOutsideTheTableAreRangeErrors) {
  for (char letter : {'`', 'o', 'A'}) EXPECT_THROW(TaskScore(letter), RunError) << letter;
}

TEST(ScoreResultsTest, MissingReferenceIsFileNotFound) {
  ScopedWorkDir dir;
  WriteLines("Kraj.out", {"a) 1"});
  EXPECT_THROW(ScoreResults("Kraj.out", "pp.pp"), RunError);
}

}  // namespace
