// Scoring: points per letter, the name bonus, the surplus penalty and the totals.

#include "Unit1/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "Unit1/result_lines.h"
#include "common/errors.h"
#include "common/textfile.h"

namespace {

// A name line and lines for five letters; b and j each have two lines.
const Lines kReference = {"MENO: Novy Ziak 1A G.Obec", "a) Kocurkovsky programatorsky institut.",
                          "b) 1", "b) 2", "j) 1", "j) 2", "k) 9", "n) 3"};
// The 5 is for the name, then a gives 10, b gives 4 per line, j 20, k 55 and n 15.
const int32_t kReferenceMax = 5 + 10 + 2 * 4 + 20 + 55 + 15;

// Reverses the line order, which must not change the score.
Lines Reversed(Lines lines) {
  std::reverse(lines.begin(), lines.end());
  return lines;
}

// Removes the first occurrence of line.
Lines Without(Lines lines, const std::string& line) {
  lines.erase(std::find(lines.begin(), lines.end(), line));
  return lines;
}

// The penalty is 5 for each candidate line beyond the reference's count of lines with the same
// first raw byte. " a) 1" therefore matches "a) 1" but is surplus under ' ', and an empty line is
// surplus under code 0. In "surplus by first character" the candidate has two extra 'a' lines and
// one 'M' line: 15 in all, so 5 + 10 - 15 = 0. Earned can go negative, as 5 - 15 = -10 shows. A
// wrong answer with the same first character costs points but no penalty. With no name line the
// default name still gets the bonus, and "xy" gets none while "XY" does.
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
    // The percentage is computed in Extended from the expected numbers.
    EXPECT_EQ(score.Percentage, Extended(c.earned) / c.max * 100) << c.what;
  }
}

// b scores 4 for each reference line found. For j and k a single missing line loses everything. A
// letter without reference lines has a maximum of 0 and earns nothing, whatever the candidate
// holds.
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

// The first call leaves k with a maximum of 55, and the second must not carry it over.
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

// '`' lies just before 'a' and 'o' after the last task letter; an uppercase letter is outside the
// table too.
TEST(ScoreResultsTest, LettersOutsideTheTableAreRangeErrors) {
  for (char letter : {'`', 'o', 'A'}) EXPECT_THROW(TaskScore(letter), RunError) << letter;
}

// A missing reference file raises RunError.
TEST(ScoreResultsTest, MissingReferenceIsFileNotFound) {
  ScopedWorkDir dir;
  WriteLines("Kraj.out", {"a) 1"});
  EXPECT_THROW(ScoreResults("Kraj.out", "pp.pp"), RunError);
}

using M = TLineMark;

// ReferenceMarks follow the reference file's order. The name line and the empty line have no task
// letter, so they get None. Penalty 20 means four surplus lines, one for each of b, a, ' ' and x.
TEST(ScoreDetailTest, MarksOfAPartlyWrongFile) {
  ScopedWorkDir dir;
  WriteLines("pp.pp", {"MENO: xy", "a) Institut.", "b) 1", "b) 2", "j) 1", "j) 2", "", "n) 3"});
  WriteLines("Kraj.out", {"MENO: Ziak", "b) 2", "b) 9", "a) Institut.", "b) 8", "j) 1", " n) 3", "x", "j) 3",
                          "a) Institut."});
  TScoreDetail detail;
  TScoreResult score = ScoreResults("Kraj.out", "pp.pp", &detail);
  EXPECT_EQ(detail.ReferenceMarks,
            (std::vector<M>{M::None, M::Found, M::Missing, M::Found, M::Found, M::Missing, M::None, M::Found}));
  // Surplus: one line each of "b" (the latest unmatched), of " " (matched, but
  // the only one), of "x", and of "a" (no unmatched line: the latest matched).
  EXPECT_EQ(detail.CandidateMarks, (std::vector<M>{M::Unmatched, M::Matched, M::Unmatched, M::Matched, M::Surplus,
                                                   M::Matched, M::Surplus, M::Surplus, M::Unmatched, M::Surplus}));
  // Missing holds, per letter, the reference lines that were not found.
  EXPECT_EQ(score.Penalty, 20);
  EXPECT_EQ(detail.Missing['b' - 'a'], Lines{"b) 1"});
  EXPECT_EQ(detail.Missing['j' - 'a'], Lines{"j) 2"});
  for (char letter : {'a', 'c', 'k', 'n'}) EXPECT_TRUE(detail.Missing[letter - 'a'].empty()) << letter;
  // Unmatched lists, in file order, every candidate line that equals no reference line, including
  // those marked Surplus. " n) 3" is absent because it matches once trimmed.
  EXPECT_EQ(detail.Unmatched, (Lines{"MENO: Ziak", "b) 9", "b) 8", "x", "j) 3"}));
  EXPECT_EQ(detail.UnmatchedCount, 5);

  // A second evaluation starts its details afresh.
  WriteLines("Kraj.out", {"a) Institut."});
  ScoreResults("Kraj.out", "pp.pp", &detail);
  EXPECT_EQ(detail.CandidateMarks, std::vector<M>{M::Matched});
  EXPECT_EQ(detail.UnmatchedCount, 0);
  EXPECT_TRUE(detail.Unmatched.empty());
}

// The lines of a real reference file and candidates made from it with the
// usual mistakes: lines left out, changed, repeated, moved, indented, added.
struct TVariants {
  // Split at CR LF; bytes after the last CR LF are not kept.
  Lines reference;
  // A fixed seed, so every run builds the same candidates.
  uint32_t x = 7;
  TVariants() {
    std::string bytes = ReadBytes(std::string(BELVIK_TEST_DATA) + "/set6/expected");
    for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      reference.push_back(bytes.substr(start, end - start));
  }
  // A linear congruential step, giving 0 to n-1. The low 8 bits are dropped because in this kind
  // of generator they repeat quickly.
  uint32_t Next(uint32_t n) {
    x = x * 1103515245u + 12345u;
    return (x >> 8) % n;
  }
  // Each reference line has a 1-in-12 chance each of being dropped, changed by appending "9",
  // doubled, indented, preceded by an empty line, or replaced by a "?" answer. Otherwise, half the
  // time, it is kept as it is.
  Lines Candidate() {
    Lines lines;
    for (const std::string& line : reference) {
      switch (Next(12)) {
        case 0: break;
        case 1: lines.push_back(line + "9"); break;
        case 2: lines.push_back(line); lines.push_back(line); break;
        case 3: lines.push_back(" " + line); break;
        case 4: lines.push_back(""); lines.push_back(line); break;
        // Letters 'a' to 'p', so some of them lie outside the task table.
        case 5: lines.push_back(std::string(1, char('a' + Next(16))) + ") ?"); break;
        default: lines.push_back(line);
      }
    }
    // A Fisher–Yates shuffle driven by Next, so the lines no longer follow the reference order.
    for (size_t i = lines.size(); i > 1; --i) std::swap(lines[i - 1], lines[Next(uint32_t(i))]);
    return lines;
  }
};

// The penalty is always 5 per Surplus mark; the loop below checks which lines take the blame.
TEST(ScoreDetailTest, SurplusMarksAreThePenaltyBlamedLatestUnmatchedFirst) {
  TVariants variants;
  for (int round = 0; round < 40; ++round) {
    ScopedWorkDir dir;
    Lines candidate = variants.Candidate();
    WriteLines("pp.pp", variants.reference);
    WriteLines("Kraj.out", candidate);
    TScoreDetail detail;
    TScoreResult score = ScoreResults("Kraj.out", "pp.pp", &detail);
    ASSERT_EQ(detail.CandidateMarks.size(), candidate.size());
    EXPECT_EQ(5 * std::count(detail.CandidateMarks.begin(), detail.CandidateMarks.end(), M::Surplus), score.Penalty)
        << round;
    // Per first character, read from the end: every unmatched line is blamed
    // before any still stands, and a matched line only after all unmatched ones.
    std::map<unsigned char, std::vector<std::pair<bool, M>>> byFirst;  // (matches a reference line, mark)
    // Mimics loading (cut at kLineMax, then trimmed), since matching compares lines in their
    // loaded form.
    auto asLoaded = [](const std::string& line) { return std::string(TrimControls(line.substr(0, kLineMax))); };
    Lines loaded;
    for (const std::string& line : variants.reference) loaded.push_back(asLoaded(line));
    for (size_t i = 0; i < candidate.size(); ++i) {
      bool matches = std::find(loaded.begin(), loaded.end(), asLoaded(candidate[i])) != loaded.end();
      // The raw first byte, 0 for an empty line, as the loader counts it.
      unsigned char first = candidate[i].empty() ? 0 : static_cast<unsigned char>(candidate[i][0]);
      byFirst[first].emplace_back(matches, detail.CandidateMarks[i]);
      // A line is marked Unmatched exactly when it matches nothing and was not blamed.
      EXPECT_EQ(detail.CandidateMarks[i] != M::Unmatched, matches || detail.CandidateMarks[i] == M::Surplus) << i;
    }
    // Reading from the end, an unmatched line may be blamed only if no later unmatched line still
    // stands. A matched line may be blamed only if no later line of either kind stands.
    for (auto& [first, lines] : byFirst) {
      bool unmatchedStands = false, matchedStands = false;
      for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        bool blamed = it->second == M::Surplus;
        if (blamed) {
          if (it->first) EXPECT_FALSE(matchedStands || unmatchedStands) << "matched blamed too early, " << int(first);
          else EXPECT_FALSE(unmatchedStands) << "unmatched blamed before a later one, " << int(first);
        }
        (it->first ? matchedStands : unmatchedStands) |= !blamed;
      }
    }
  }
}

// For per-line letters, each missing line costs its Points. For all-or-nothing letters, the
// maximum is earned only when nothing is missing.
TEST(ScoreDetailTest, MissingLinesAccountForTheLostPoints) {
  TVariants variants;
  for (int round = 0; round < 40; ++round) {
    ScopedWorkDir dir;
    WriteLines("pp.pp", variants.reference);
    WriteLines("Kraj.out", variants.Candidate());
    TScoreDetail detail;
    ScoreResults("Kraj.out", "pp.pp", &detail);
    for (char letter = 'a'; letter <= LastTask; ++letter) {
      const TTaskScore& s = TaskScore(letter);
      const Lines& missing = detail.Missing[letter - 'a'];
      for (const std::string& line : missing) EXPECT_EQ(line[0], letter);
      if (s.PerLine != 0)
        EXPECT_EQ(s.MaxPoints - s.Earned, s.Points * int32_t(missing.size())) << letter << " round " << round;
      else
        EXPECT_EQ(s.Earned, missing.empty() ? s.MaxPoints : 0) << letter << " round " << round;
    }
    // Each reference line marked Missing appears in exactly one letter's list.
    int64_t lost = 0;
    for (const TLineMark mark : detail.ReferenceMarks) lost += mark == M::Missing;
    int64_t listed = 0;
    for (const Lines& missing : detail.Missing) listed += int64_t(missing.size());
    EXPECT_EQ(lost, listed);
  }
}

TEST(ScoreDetailTest, OneReadingAgreesWithTheSortedLookUps) {
  // Bytes that loading treats specially: blanks and control characters at the
  // ends, lone CRs, NULs, long lines, name lines, and a Ctrl-Z at the end.
  const std::string pieces[] = {"a) 1", "a) 2", " a) 1", "a) 1  ", "b) 1\r2",
                                "MENO: Ziak", "0 MENO: X", "MENO:", "", "\t",
                                std::string(70, 'n'), "\xe1\xa0", std::string("x\0y", 3), "k) 55"};
  uint32_t x = 99;
  // The same generator as in TVariants, with its own seed.
  auto next = [&x](uint32_t n) { x = x * 1103515245u + 12345u; return (x >> 8) % n; };
  for (int round = 0; round < 60; ++round) {
    ScopedWorkDir dir;
    auto randomFile = [&](int lines) {
      std::string bytes;
      // One line in four ends with LF alone.
      for (int i = 0; i < lines; ++i) bytes += pieces[next(14)] + (next(4) == 0 ? "\n" : "\r\n");
      // One file in five has a Ctrl-Z line, and the line after it must be ignored.
      if (next(5) == 0) bytes += "\x1a\r\nb) after the end\r\n";
      return bytes;
    };
    // The reference has up to 11 lines and the candidate up to 29; either may be empty.
    WriteBytes("pp.pp", randomFile(int(next(12))));
    WriteBytes("Kraj.out", randomFile(int(next(30))));
    TScoreDetail detail;
    TScoreResult score = ScoreResults("Kraj.out", "pp.pp", &detail);

    TResultFile candidate = LoadResultFile("Kraj.out"), reference = LoadResultFile("pp.pp");
    TRiadok name = FindName(candidate.Lines, candidate.Count);
    // kDefaultName stands in when the candidate has no name.
    EXPECT_EQ(score.Name, name.empty() ? kDefaultName : name) << round;
    int32_t penalty = 0;
    // Recomputes the penalty from the two first-character tables: 5 per excess line, over all 256
    // codes.
    for (int k = 0; k < 256; ++k) penalty += 5 * std::max(0, candidate.FirstChars[k] - reference.FirstChars[k]);
    EXPECT_EQ(score.Penalty, penalty) << round;

    // The marks, line by line in file order, against the look-ups of the sorted lines.
    auto fileOrder = [](const char* name) {
      Lines lines;
      TextFile f;
      OpenRead(f, name);
      std::string spare;
      std::string_view read;
      while (ReadResultLine(f, read, spare)) lines.emplace_back(TrimControls(read));
      return lines;
    };
    Lines referenceLines = fileOrder("pp.pp"), candidateLines = fileOrder("Kraj.out");
    ASSERT_EQ(detail.ReferenceMarks.size(), referenceLines.size());
    for (size_t i = 0; i < referenceLines.size(); ++i) {
      const std::string& line = referenceLines[i];
      // None for an empty line or a first character outside 'a' to LastTask; otherwise Found when
      // the candidate holds the line.
      M want = line.empty() || line[0] < 'a' || line[0] > LastTask ? M::None
               : IsPresent(line, candidate.Lines, candidate.Count) ? M::Found : M::Missing;
      EXPECT_EQ(detail.ReferenceMarks[i], want) << round << " reference line " << i;
    }
    ASSERT_EQ(detail.CandidateMarks.size(), candidateLines.size());
    int64_t unmatched = 0;
    for (size_t i = 0; i < candidateLines.size(); ++i) {
      bool matches = IsPresent(candidateLines[i], reference.Lines, reference.Count);
      unmatched += !matches;
      // Surplus depends on counts, not on matching, so only the other marks are compared with the
      // look-ups.
      if (detail.CandidateMarks[i] != M::Surplus) {
        EXPECT_EQ(detail.CandidateMarks[i], matches ? M::Matched : M::Unmatched) << round << " line " << i;
      }
    }
    // Every non-matching line is counted, surplus or not.
    EXPECT_EQ(detail.UnmatchedCount, unmatched) << round;
  }
}

TEST(ScoreDetailTest, MarksAndListsStayWithinTheirCaps) {
  ScopedWorkDir dir;
  Lines reference;
  // Ten lines more than the marks can hold.
  for (int i = 0; i < kViewLineCap + 10; ++i) reference.push_back("b) " + std::to_string(i));
  WriteLines("pp.pp", reference);
  // Every reference line, then 3000 wrong "b" lines: the penalty falls on the
  // wrong lines, which lie past the cap, so no mark within it says Surplus.
  Lines candidate = reference;
  for (int i = 0; i < 3000; ++i) candidate.push_back("b) x" + std::to_string(i));
  WriteLines("Kraj.out", candidate);
  TScoreDetail detail;
  TScoreResult score = ScoreResults("Kraj.out", "pp.pp", &detail);
  EXPECT_EQ(score.Penalty, 5 * 3000);
  // Marks are kept only for the first kViewLineCap lines of each file.
  EXPECT_EQ(detail.ReferenceMarks, std::vector<M>(kViewLineCap, M::Found));
  EXPECT_EQ(detail.CandidateMarks, std::vector<M>(kViewLineCap, M::Matched));
  // The list keeps the first kUnmatchedListed unmatched lines in file order, here "b) x0" to "b)
  // x999", while the count covers all 3000.
  ASSERT_EQ(detail.Unmatched.size(), kUnmatchedListed);
  EXPECT_EQ(detail.Unmatched.front(), "b) x0");
  EXPECT_EQ(detail.Unmatched.back(), "b) x999");
  EXPECT_EQ(detail.UnmatchedCount, 3000);
}

}  // namespace
