#include "Unit1/reports.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "Unit1/scoring.h"
#include "Unit1/unit1.h"
#include "common/errors.h"
#include "common/numtext.h"
#include "common/textfile.h"
#include "platform/files.h"

namespace {

const char* const kReportName = "p.vys";
const char* const kTableName = "vysledky.vys";

// A time in days in whole milliseconds, a tie going to the even one.
int64_t Milliseconds(double days) { return RoundReal(Extended(days) * 24 * 3600 * 1000); }

std::string Field(int64_t v, int width) { return PadLeft(IntText(v), width); }

std::vector<std::string> ReportLines(int32_t testNumber, const TScoreResult& score) {
  std::vector<std::string> lines;
  lines.push_back(IntText(testNumber) + "." + score.Name);
  for (char letter = 'a'; letter <= LastTask; ++letter) {
    const TTaskScore& s = TaskScore(letter);
    lines.push_back(std::string(1, letter) + ":" + Field(s.MaxPoints, 5) + Field(s.Earned, 6));
  }
  if (score.Penalty > 0) lines.push_back("trest:" + Field(SubInt(0, score.Penalty), 8));
  lines.push_back("  " + Field(score.TotalMax, 5) + Field(score.TotalEarned, 6) + " " +
                  RealText(score.Percentage, 1) + "%");
  lines.push_back("Cas:" + Field(Milliseconds(ReferenceRunTime), 3) + " " +
                  Field(Milliseconds(CandidateRunTime), 5));
  return lines;
}

// Note the times: the table puts the candidate's first, the report the reference's.
std::string TableRow(int32_t testNumber, const TScoreResult& score) {
  std::string row = score.NameBonus == 5 ? "5 " : "0 ";
  for (char letter = 'a'; letter <= LastTask; ++letter) row += Field(TaskScore(letter).Earned, 2) + " ";
  row += " " + Field(SubInt(0, score.Penalty), 2) + " ";
  row += Field(score.TotalEarned, 4) + " ";
  row += Field(score.TotalMax, 4) + " ";
  row += Field(Milliseconds(CandidateRunTime), 4) + " ";
  row += Field(Milliseconds(ReferenceRunTime), 4) + " ";
  row += IntText(testNumber) + " ";
  row += score.Name;
  return row;
}

std::vector<std::string> TableHeader() {
  std::string letters = " ";
  for (char letter = 'a'; letter <= LastTask; ++letter) letters += std::string("  ") + letter;
  letters += " trest  body      casy ";
  return {"Vysledky Testov", "", letters, ""};
}

// Writes lines to the results table in one piece: a new table (create) or at
// the end of the existing one. Should the write fail part-way (disk full, a
// file size limit), the table goes back to what it was: cut to its old length,
// or removed when this write created it. So it never keeps half a row or half
// a header (an existing table never gets a header), and never loses a row.
// The table is appended to only when it is a regular file of one name, so no
// row ever lands in a file the examinee's program linked there.
void WriteTable(const std::vector<std::string>& lines, bool create) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string path;  // set once the table is open: only then is there anything to undo
  uintmax_t oldSize = 0;
  try {
    TextFile f;
    if (create) OpenWrite(f, kTableName); else OpenAppend(f, kTableName);
    path = f.name;
    oldSize = create ? 0 : fs::file_size(path, ec);
    for (const std::string& line : lines) {
      WriteStr(f, line);
      WriteLn(f);
    }
    Close(f);
  } catch (const RunError&) {
    if (create && !path.empty()) {
      fs::remove(path, ec);
    } else if (!path.empty()) {
      auto newSize = fs::file_size(path, ec);
      if (!ec && newSize > oldSize) fs::resize_file(path, oldSize, ec);
    }
    throw;
  }
}

}  // namespace

bool Evaluate(const std::string& candidateName, const std::string& referenceName, int testIndex,
              TTextView& richEdit1, TTextView& richEdit2, TTextView& memo2, TScoreDetail* detail) {
  if (!FileExists(candidateName)) {
    richEdit1.AppendLine("File not found");
    richEdit1.AppendLine("Skontroluj menosuboru  v assign()  !!!");
    return false;
  }
  // A candidate file that is the reference file itself (a link the program
  // left) would score the reference against itself.
  if (SameFile(candidateName, referenceName)) ThrowInOut(5);
  TScoreResult score = ScoreResults(candidateName, referenceName, detail);
  int32_t testNumber = AddInt(testIndex, 1);

  TextFile report;
  OpenWrite(report, kReportName);
  if (!FileExists(kTableName)) WriteTable(TableHeader(), true);
  WriteTable({TableRow(testNumber, score)}, false);
  for (const std::string& line : ReportLines(testNumber, score)) {
    WriteStr(report, line);
    WriteLn(report);
  }
  Close(report);

  richEdit1.Clear();
  richEdit2.Clear();
  richEdit2.LoadFromFile(referenceName);
  DeleteFile(referenceName);
  richEdit1.LoadFromFile(candidateName);
  memo2.Clear();
  memo2.LoadFromFile(kReportName);
  DeleteFile(kReportName);
  return true;
}
