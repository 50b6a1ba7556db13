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
  lines.push_back(IntText(testNumber) + "." + std::string(LineText(score.Name)));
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
  row += LineText(score.Name);
  return row;
}

void WriteTableHeader() {
  std::string letters = " ";
  for (char letter = 'a'; letter <= LastTask; ++letter) letters += std::string("  ") + letter;
  letters += " trest  body      casy ";
  TextFile f;
  OpenWrite(f, kTableName);
  for (const std::string& line : {std::string("Vysledky Testov"), std::string(), letters, std::string()}) {
    WriteStr(f, line);
    WriteLn(f);
  }
  Close(f);
}

// The row goes out in one piece; should the write still fail part-way (disk
// full, file size limit), the table is cut back to its old length, so it never
// keeps half a row and never loses an earlier one.
void AppendTableRow(const std::string& row) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = ResolveFileName(kTableName);
  auto oldSize = fs::file_size(path, ec);
  bool known = !ec;  // only a regular file has a length to go back to
  try {
    TextFile f;
    OpenAppend(f, kTableName);
    WriteStr(f, row);
    WriteLn(f);
    Close(f);
  } catch (const RunError&) {
    if (known) {
      auto newSize = fs::file_size(path, ec);
      if (!ec && newSize > oldSize) fs::resize_file(path, oldSize, ec);
    }
    throw;
  }
}

}  // namespace

bool Evaluate(const std::string& candidateName, const std::string& referenceName, int testIndex,
              TTextView& richEdit1, TTextView& richEdit2, TTextView& memo2) {
  if (!FileExists(candidateName)) {
    richEdit1.AppendLine("File not found");
    richEdit1.AppendLine("Skontroluj menosuboru  v assign()  !!!");
    return false;
  }
  TScoreResult score = ScoreResults(candidateName, referenceName);
  int32_t testNumber = AddInt(testIndex, 1);

  TextFile report;
  OpenWrite(report, kReportName);
  if (!FileExists(kTableName)) WriteTableHeader();
  AppendTableRow(TableRow(testNumber, score));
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
