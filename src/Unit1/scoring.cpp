#include "Unit1/scoring.h"

#include "common/errors.h"

std::array<TTaskScore, LastTask - 'a' + 1> TaskScores = {{
    {"ax", 10, 1},
    {"bx", 4, 1},
    {"cx", 9, 1},
    {"dx", 9, 1},
    {"ex", 1, 1},
    {"fx", 1, 1},
    {"gx", 2, 1},
    {"hx", 8, 1},
    {"ix", 7, 1},
    {"jx", 20, 0},
    {"kx", 55, 0},
    {"lx", 10, 1},
    {"mx", 2, 1},
    {"nx", 15, 1},
}};

const char* const kDefaultName = " Opytaj sa suseda ako sa volas!!!!";

TTaskScore& TaskScore(char letter) {
  if (letter < 'a' || letter > LastTask) ThrowRangeCheck();
  return TaskScores[letter - 'a'];
}

TScoreResult ScoreResults(const std::string& candidateName, const std::string& referenceName) {
  TScoreResult score;
  TResultFile candidate = LoadResultFile(candidateName);
  score.Name = FindName(candidate.Lines, candidate.Count);
  if (score.Name.empty()) score.Name = kDefaultName;
  TResultFile reference = LoadResultFile(referenceName);

  for (TTaskScore& s : TaskScores) {
    s.Earned = 0;
    s.MaxPoints = 0;
    s.AllFound = true;
  }
  for (int32_t i = 0; i < reference.Count; ++i) {
    std::string_view line = LineAt(reference.Lines, i);
    if (line.empty() || line[0] < 'a' || line[0] > LastTask) continue;
    TTaskScore& s = TaskScore(line[0]);
    bool found = s.Tag.size() >= 2 && s.Tag[1] == 'x' && IsPresent(line, candidate.Lines, candidate.Count);
    s.AllFound = s.AllFound && found;
    if (s.PerLine == 0) {
      s.MaxPoints = s.Points;
      s.Earned = s.AllFound ? s.Points : 0;
    } else {
      s.MaxPoints = AddInt(s.MaxPoints, s.Points);
      if (found) s.Earned = AddInt(s.Earned, s.Points);
    }
  }

  for (size_t k = 0; k < candidate.FirstChars.size(); ++k) {
    int32_t surplus = SubInt(candidate.FirstChars[k], reference.FirstChars[k]);
    if (surplus > 0) score.Penalty = AddInt(score.Penalty, MulInt(5, surplus));
  }
  score.NameBonus = score.Name == "xy" ? 0 : 5;

  score.TotalEarned = score.NameBonus;
  score.TotalMax = 5;
  for (const TTaskScore& s : TaskScores) {
    score.TotalEarned = AddInt(score.TotalEarned, s.Earned);
    score.TotalMax = AddInt(score.TotalMax, s.MaxPoints);
  }
  score.TotalEarned = SubInt(score.TotalEarned, score.Penalty);
  score.Percentage = Extended(score.TotalEarned) / score.TotalMax * 100;
  return score;
}
