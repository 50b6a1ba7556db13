#include "Unit1/scoring.h"

#include <cstring>

#include "common/errors.h"
#include "common/textfile.h"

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

namespace {

// The reference file in file order: written by the reference solver, small,
// so it is held whole.
struct TReferenceFile {
  std::vector<std::string> Lines;  // trimmed
  TCharCounts FirstChars{};
  int32_t Count = 0;
};

TReferenceFile ReadReference(const std::string& name) {
  TReferenceFile reference;
  TextFile f;
  OpenRead(f, name);
  std::string spare;
  std::string_view read;
  while (ReadResultLine(f, read, spare)) {
    unsigned char first = FirstCharCode(read);
    reference.FirstChars[first] = AddInt(reference.FirstChars[first], 1);
    reference.Lines.emplace_back(TrimControls(read));
    reference.Count = AddInt(reference.Count, 1);
  }
  Close(f);
  return reference;
}

// Both halves of the full product folded together.
uint64_t Fold(uint64_t a, uint64_t b) {
  unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return uint64_t(product) ^ uint64_t(product >> 64);
}

uint64_t Load(const char* p, size_t bytes) {
  uint64_t word = 0;
  std::memcpy(&word, p, bytes);
  return word;
}

// From the length and the first and last eight bytes only: lines that share
// them and differ in between are told apart by the comparison of the texts.
// Loads of fixed size, overlapping in a short line, so nothing waits on bytes
// just stored.
uint64_t HashLine(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  uint64_t a = 0, b = 0;
  if (n >= 8) {
    a = Load(p, 8);
    b = Load(p + n - 8, 8);
  } else if (n >= 4) {
    a = Load(p, 4);
    b = Load(p + n - 4, 4);
  } else if (n > 0) {
    a = uint64_t(static_cast<unsigned char>(p[0])) << 16 | uint64_t(static_cast<unsigned char>(p[n / 2])) << 8 |
        static_cast<unsigned char>(p[n - 1]);
  }
  return Fold(a ^ 0xa0761d6478bd642fu, b ^ (n * 0xe7037ed1a0b428dbu));
}

// The distinct reference lines in an open-addressing table, so that every
// candidate line is looked up in constant time whatever the file's size.
struct TSlot {
  uint64_t Hash = 0;
  int32_t Id = -1;  // -1: empty
};
struct TLineTable {
  std::vector<std::string_view> Texts;  // by id
  std::vector<TSlot> Slots;             // a power of two of them, at most a quarter used
  uint64_t Lengths = 0;                 // bit n set: some line is n characters long
};

// The slot that holds the text, or the empty one where it belongs.
size_t SlotOf(const TLineTable& table, std::string_view text, uint64_t hash) {
  size_t mask = table.Slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = table.Slots[i];
    if (slot.Id < 0 || (slot.Hash == hash && table.Texts[slot.Id] == text)) return i;
  }
}

// Gives every reference line the id of its text.
TLineTable MakeTable(const std::vector<std::string>& lines, std::vector<int32_t>& ids) {
  TLineTable table;
  size_t slots = 16;
  while (slots < 4 * lines.size()) slots *= 2;
  table.Slots.assign(slots, TSlot{});
  ids.clear();
  for (const std::string& line : lines) {
    uint64_t hash = HashLine(line);
    TSlot& slot = table.Slots[SlotOf(table, line, hash)];
    if (slot.Id < 0) {
      slot = {hash, int32_t(table.Texts.size())};
      table.Texts.push_back(line);
      table.Lengths |= uint64_t{1} << line.size();
    }
    ids.push_back(slot.Id);
  }
  return table;
}

// The id of a line equal to the text, or -1.
int32_t Find(const TLineTable& table, std::string_view text) {
  if ((table.Lengths >> text.size() & 1) == 0) return -1;
  return table.Slots[SlotOf(table, text, HashLine(text))].Id;
}

// A candidate line within the view's cap, remembered until the penalty is
// known: its rank counts the earlier lines of its first character that were
// matched too (or unmatched too).
struct TCappedLine {
  unsigned char First;
  bool Matched;
  int64_t Rank;
};

// What the candidate's single pass gathers.
struct TCandidatePass {
  int32_t Count = 0;
  TCharCounts FirstChars{};
  bool Named = false;
  std::string NameLine;  // the smallest line containing "MENO:"
  std::vector<bool> Present;  // by reference line id
  // Details only.
  std::vector<TCappedLine> Capped;
  std::array<int64_t, 256> MatchedByFirst{}, UnmatchedByFirst{};
};

void ReadCandidate(TextFile& f, const TLineTable& table, TCandidatePass& pass, TScoreDetail* detail) {
  pass.Present.assign(table.Texts.size(), false);
  std::string spare;
  std::string_view read;
  while (ReadResultLine(f, read, spare)) {
    unsigned char first = FirstCharCode(read);
    pass.FirstChars[first] = AddInt(pass.FirstChars[first], 1);
    pass.Count = AddInt(pass.Count, 1);
    std::string_view line = TrimControls(read);
    if (IsNameLine(line) && (!pass.Named || LineLess(line, pass.NameLine))) {
      pass.NameLine.assign(line);
      pass.Named = true;
    }
    int32_t id = Find(table, line);
    if (id >= 0) pass.Present[id] = true;
    if (detail == nullptr) continue;
    int64_t& rank = id >= 0 ? pass.MatchedByFirst[first] : pass.UnmatchedByFirst[first];
    if (pass.Capped.size() < size_t(kViewLineCap)) pass.Capped.push_back({first, id >= 0, rank});
    ++rank;
    if (id < 0) {
      if (detail->Unmatched.size() < kUnmatchedListed) detail->Unmatched.emplace_back(line);
      ++detail->UnmatchedCount;
    }
  }
  Close(f);
}

// The candidate's marks, the penalty's share blamed by the agreed order.
void MarkCandidate(const TCandidatePass& pass, const TCharCounts& referenceFirst, TScoreDetail& detail) {
  for (const TCappedLine& line : pass.Capped) {
    int64_t surplus = int64_t{pass.FirstChars[line.First]} - referenceFirst[line.First];
    int64_t unmatched = pass.UnmatchedByFirst[line.First];
    bool blamed = line.Matched ? surplus > unmatched && line.Rank >= pass.MatchedByFirst[line.First] - (surplus - unmatched)
                               : surplus > 0 && line.Rank >= unmatched - surplus;
    detail.CandidateMarks.push_back(blamed ? TLineMark::Surplus : line.Matched ? TLineMark::Matched : TLineMark::Unmatched);
  }
}

}  // namespace

TScoreResult ScoreResults(const std::string& candidateName, const std::string& referenceName,
                          TScoreDetail* detail) {
  if (detail != nullptr) *detail = TScoreDetail{};
  TScoreResult score;
  // The candidate's file is opened first, so that its faults are the ones reported.
  TextFile candidateFile;
  OpenRead(candidateFile, candidateName);
  TReferenceFile reference = ReadReference(referenceName);
  std::vector<int32_t> ids;
  TLineTable table = MakeTable(reference.Lines, ids);
  TCandidatePass candidate;
  ReadCandidate(candidateFile, table, candidate, detail);
  score.Name = candidate.Named ? NameOfLine(candidate.NameLine) : TRiadok();
  if (score.Name.empty()) score.Name = kDefaultName;

  for (TTaskScore& s : TaskScores) {
    s.Earned = 0;
    s.MaxPoints = 0;
    s.AllFound = true;
  }
  // Every line is judged on its own, so the file's order gives the sorted order's sums.
  for (int32_t i = 0; i < reference.Count; ++i) {
    const std::string& line = reference.Lines[i];
    bool task = !line.empty() && line[0] >= 'a' && line[0] <= LastTask;
    if (!task) {
      if (detail != nullptr && i < kViewLineCap) detail->ReferenceMarks.push_back(TLineMark::None);
      continue;
    }
    TTaskScore& s = TaskScore(line[0]);
    bool found = s.Tag.size() >= 2 && s.Tag[1] == 'x' && candidate.Present[ids[i]];
    s.AllFound = s.AllFound && found;
    if (s.PerLine == 0) {
      s.MaxPoints = s.Points;
      s.Earned = s.AllFound ? s.Points : 0;
    } else {
      s.MaxPoints = AddInt(s.MaxPoints, s.Points);
      if (found) s.Earned = AddInt(s.Earned, s.Points);
    }
    if (detail == nullptr) continue;
    if (i < kViewLineCap) detail->ReferenceMarks.push_back(found ? TLineMark::Found : TLineMark::Missing);
    if (!found) detail->Missing[line[0] - 'a'].push_back(line);
  }

  for (size_t k = 0; k < candidate.FirstChars.size(); ++k) {
    int32_t surplus = SubInt(candidate.FirstChars[k], reference.FirstChars[k]);
    if (surplus > 0) score.Penalty = AddInt(score.Penalty, MulInt(5, surplus));
  }
  if (detail != nullptr) MarkCandidate(candidate, reference.FirstChars, *detail);
  score.NameBonus = score.Name == "xy" ? 0 : 5;

  score.TotalEarned = score.NameBonus;
  score.TotalMax = 5;
  for (const TTaskScore& s : TaskScores) {
    score.TotalEarned = AddInt(score.TotalEarned, s.Earned);
    score.TotalMax = AddInt(score.TotalMax, s.MaxPoints);
  }
  score.TotalEarned = SubInt(score.TotalEarned, score.Penalty);
  score.Percentage = Extended(score.TotalEarned) / score.TotalMax * 100;
  if (detail != nullptr) detail->Score = score;
  return score;
}
