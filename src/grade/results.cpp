/*
 * Rebuilds the batch's three result files from the records in the run folders: the results table
 * in the exam's format, a CSV with one line per run, and an HTML page. The records are loaded once
 * into a grid indexed by submission and then by test, in the order of the options, and each writer
 * walks that grid. A missing or unparsable record shows as a run not yet done. The page converts
 * the records' code page text to UTF-8 while escaping it; the table and the CSV keep the bytes as
 * they are.
 */
#include "grade/results.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Unit1/run_command.h"
#include "common/codepage.h"
#include "grade/grade.h"
#include "platform/process.h"

namespace {

const char kRecordName[] = "run.txt";

// Slovak outcome names, used on the page.
const char* OutcomeSlovak(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::Exited: return "skončil";
    case TRunOutcome::Signaled: return "ukončený signálom";
    case TRunOutcome::TimeLimit: return "prekročený čas";
    case TRunOutcome::MemoryLimit: return "prekročená pamäť";
    case TRunOutcome::NotStarted: return "nespustený";
    case TRunOutcome::CompileError: return "chyba prekladu";
  }
  return "";
}

// Microseconds as milliseconds with three decimals: 1234567 gives "1234.567".
std::string Ms(int64_t us) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", double(us) / 1000.0);
  return text;
}

struct TLoaded {
  // Present is false when the record file is missing or does not parse; Record is only meaningful
  // when Present is true.
  bool Present = false;
  TRunRecord Record;
};

// Every run's record, by submission and then by test.
std::vector<std::vector<TLoaded>> LoadRecords(const TGradeOptions& o) {
  std::vector<std::vector<TLoaded>> all(o.Submissions.size(), std::vector<TLoaded>(o.Tests.size()));
  for (size_t s = 0; s < o.Submissions.size(); ++s)
    for (size_t t = 0; t < o.Tests.size(); ++t) {
      std::string text;
      TLoaded& loaded = all[s][t];
      // The && skips parsing when the file cannot be read.
      loaded.Present = ReadRegularFile(RunFolder(o, o.Submissions[s], o.Tests[t]) + "/" + kRecordName, text) &&
                       ParseRecord(text, loaded.Record);
    }
  return all;
}

std::string TableText(const std::vector<std::vector<TLoaded>>& all) {
  std::string bytes;
  // The header, then the row of each evaluated run, submissions in order and tests within each,
  // every line ending in CR LF.
  for (const std::string& line : ResultsTableHeader()) bytes += line + "\r\n";
  for (const auto& runs : all)
    for (const TLoaded& run : runs)
      if (run.Present && run.Record.Evaluated) bytes += run.Record.Row + "\r\n";
  return bytes;
}

std::string CsvText(const TGradeOptions& o, const std::vector<std::vector<TLoaded>>& all) {
  // Nine run columns, 14 letter columns and four totals, 27 fields per line in all.
  std::string bytes = "submission,test,name,outcome,exit code,signal,wall ms,CPU ms,peak KiB";
  for (char letter = 'a'; letter <= 'n'; ++letter) bytes += std::string(",") + letter;
  bytes += ",penalty,earned,max,percent\r\n";
  for (size_t s = 0; s < all.size(); ++s)
    for (size_t t = 0; t < all[s].size(); ++t) {
      if (!all[s][t].Present) continue;
      const TRunRecord& r = all[s][t].Record;
      const TRunFacts& f = r.Facts;
      std::string line = CsvField(o.Submissions[s].Name) + "," + std::to_string(o.Tests[t]) + "," +
                         CsvField(r.Evaluated ? r.Name : "") + "," + OutcomeName(f.Outcome) + ",";
      // A run that never started has no times, so its three time and memory fields stay empty.
      bool ran = f.Outcome != TRunOutcome::CompileError && f.Outcome != TRunOutcome::NotStarted;
      line += (f.Outcome == TRunOutcome::Exited ? std::to_string(f.ExitCode) : "") + ",";
      line += (f.Outcome == TRunOutcome::Signaled ? std::to_string(f.Signal) : "") + ",";
      line += (ran ? Ms(f.WallUs) + "," + Ms(f.CpuUs) + "," + std::to_string(f.PeakKiB) : ",,");
      // The letter columns are written for every run, empty when nothing was scored, so each line
      // keeps the header's field count.
      for (const TLetterPoints& p : r.Points) line += "," + (r.Evaluated ? std::to_string(p.Earned) : "");
      if (r.Evaluated)
        line += "," + std::to_string(r.Penalty) + "," + std::to_string(r.Earned) + "," + std::to_string(r.Max) + "," + r.Percent;
      else
        line += ",,,,";
      bytes += line + "\r\n";
    }
  return bytes;
}

// Green for full marks through yellow to red for none; grey when nothing was scored.
std::string CellStyle(const TRunRecord& r) {
  // The hue grows with the percent from 0 (red) to 120 (green), at 1.2 degrees per point: 50 %
  // gives hue 60, yellow, and 82.5 % gives 99. The percent is clamped to 0..100 first, and text
  // that atof cannot read counts as 0.
  if (!r.Evaluated) return "background:#ddd";
  double p = std::atof(r.Percent.c_str());
  if (p < 0) p = 0;
  if (p > 100) p = 100;
  char style[64];
  std::snprintf(style, sizeof style, "background:hsl(%d,70%%,78%%)", int(std::lround(p * 1.2)));
  return style;
}

// A link from the page to a file of a run's folder, when the file is there.
std::string FileLink(const TGradeOptions& o, const TSubmission& sub, int test, const char* file, const char* label) {
  std::error_code ec;
  // Links are relative to index.html in the results folder, which is why the path starts at
  // "runs/".
  if (!std::filesystem::is_regular_file(RunFolder(o, sub, test) + "/" + file, ec)) return "";
  std::string relative = "runs/" + sub.Folder + "/test" + std::to_string(test) + "/" + file;
  return " <a href=\"" + HtmlText(relative) + "\">" + label + "</a>";
}

const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "table{border-collapse:collapse;margin:.5em 0 1em}"
    "th,td{border:1px solid #999;padding:.25em .6em;text-align:right;vertical-align:top}"
    "th:first-child,td:first-child{text-align:left}"
    "td small{color:#333}.lines{font-family:monospace;white-space:pre-wrap;text-align:left}"
    ".warn{background:#fdd;border:1px solid #c66;padding:.5em}"
    "section{border-top:2px solid #666;margin-top:1.5em}";

std::string PageText(const TGradeOptions& o, const std::vector<std::vector<TLoaded>>& all) {
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang=\"sk\"><head><meta charset=\"utf-8\"><title>Výsledky triedy</title><style>"
    << kStyle << "</style></head><body>\n<h1>Výsledky triedy</h1>\n";
  h << "<p>Počet riešení: " << o.Submissions.size() << ", testy:";
  for (int test : o.Tests) h << ' ' << test;
  h << ", časový limit " << o.LimitMs << " ms, pamäť " << o.MemoryMiB << " MB.</p>\n";
  // Set when any present record ran without isolation, so a single such run puts the warning on
  // the page.
  bool bare = false;
  size_t finished = 0, all_runs = 0;
  for (const auto& runs : all)
    for (const TLoaded& run : runs) {
      ++all_runs;
      if (!run.Present) continue;
      ++finished;
      bare = bare || !run.Record.Isolated;
    }
  if (bare)
    h << "<p class=\"warn\">Programy bežali bez izolácie (--no-sandbox): každý mal vlastný priečinok a po behu "
         "boli ukončené všetky jeho procesy, ale mohol čítať a meniť súbory počítača a používať sieť.</p>\n";
  // Some runs have no record yet; the page asks to run again with the same folder, which finishes
  // the rest.
  if (finished < all_runs)
    h << "<p class=\"warn\">Hotových behov: " << finished << " z " << all_runs
      << ". Spustite hodnotenie znova s tým istým priečinkom, dokončí zvyšné.</p>\n";

  h << "<table><tr><th>Riešenie</th>";
  for (int test : o.Tests) h << "<th>Test " << test << "</th>";
  h << "</tr>\n";
  for (size_t s = 0; s < all.size(); ++s) {
    // Each name links to its submission's section below, whose id uses the same folder name.
    h << "<tr><td><a href=\"#r-" << HtmlText(o.Submissions[s].Folder) << "\">" << HtmlText(o.Submissions[s].Name)
      << "</a></td>";
    for (const TLoaded& run : all[s]) {
      if (!run.Present) {
        h << "<td>–</td>";
        continue;
      }
      const TRunRecord& r = run.Record;
      h << "<td style=\"" << CellStyle(r) << "\">" << (r.Evaluated ? HtmlText(r.Percent) + " %" : "–") << "<br><small>"
        << OutcomeSlovak(r.Facts.Outcome) << "</small></td>";
    }
    h << "</tr>\n";
  }
  h << "</table>\n";

  for (size_t s = 0; s < all.size(); ++s) {
    const TSubmission& sub = o.Submissions[s];
    h << "<section id=\"r-" << HtmlText(sub.Folder) << "\"><h2>" << HtmlText(sub.Name) << "</h2>\n";
    std::string compileText;
    if (ReadRegularFile(o.Out + "/runs/" + sub.Folder + "/compile.txt", compileText) && !compileText.empty()) {
      // Compiler messages longer than 20000 bytes are cut and marked.
      if (compileText.size() > 20000) compileText = compileText.substr(0, 20000) + "\n[...]";
      h << "<p>Správy prekladača:</p><div class=\"lines\">" << HtmlText(compileText) << "</div>\n";
    }
    // Points per task, one column per test.
    h << "<table><tr><th>Úloha</th>";
    for (int test : o.Tests) h << "<th>Test " << test << "</th>";
    h << "</tr>\n";
    for (char letter = 'a'; letter <= 'n'; ++letter) {
      h << "<tr><td>" << letter << ")</td>";
      for (const TLoaded& run : all[s]) {
        // Read before Present is checked; a missing record still holds default points, and only
        // present, evaluated runs are printed.
        const TLetterPoints& p = run.Record.Points[size_t(letter - 'a')];
        if (run.Present && run.Record.Evaluated) h << "<td>" << p.Earned << " / " << p.Max << "</td>";
        else h << "<td></td>";
      }
      h << "</tr>\n";
    }
    const char* totals[] = {"Meno", "Trest", "Spolu", "Percento"};
    for (int row = 0; row < 4; ++row) {
      h << "<tr><td>" << totals[row] << "</td>";
      for (const TLoaded& run : all[s]) {
        const TRunRecord& r = run.Record;
        h << "<td>";
        if (run.Present && r.Evaluated) {
          if (row == 0) h << HtmlText(r.Name);
          // ReadTotals stores the penalty negated, so negating again shows the report's figure.
          if (row == 1) h << -r.Penalty;
          if (row == 2) h << r.Earned << " / " << r.Max;
          if (row == 3) h << HtmlText(r.Percent) << " %";
        }
        h << "</td>";
      }
      h << "</tr>\n";
    }
    h << "</table>\n";
    // How each run went, and what its answers missed.
    for (size_t t = 0; t < all[s].size(); ++t) {
      if (!all[s][t].Present) continue;
      const TRunRecord& r = all[s][t].Record;
      const TRunFacts& f = r.Facts;
      h << "<h3>Test " << o.Tests[t] << ": " << OutcomeSlovak(f.Outcome) << "</h3>\n<p>";
      if (f.Outcome != TRunOutcome::CompileError && f.Outcome != TRunOutcome::NotStarted)
        h << "Čas behu: " << Ms(f.WallUs) << " ms. ";
      // The run command's own lines, in the exam's code page like the candidate's texts.
      for (const std::string& line : RunFactsLines(f)) h << HtmlText(line) << ' ';
      if (!r.EvaluationError.empty()) h << "Chyba pri vyhodnotení: " << HtmlText(r.EvaluationError) << ". ";
      // A run that compiled but left no answers is reported as having made no Kraj.out; a compile
      // error already shows its own outcome text.
      if (!r.Evaluated && r.EvaluationError.empty() && f.Outcome != TRunOutcome::CompileError)
        h << "Súbor Kraj.out nevznikol. ";
      const int test = o.Tests[t];
      h << FileLink(o, sub, test, "Kraj.out", "Kraj.out") << FileLink(o, sub, test, "p.vys", "p.vys")
        << FileLink(o, sub, test, "stdout.txt", "výstup") << FileLink(o, sub, test, "stderr.txt", "chybový výstup")
        << "</p>\n";
      if (!r.Evaluated) continue;
      std::string missing;
      for (const auto& lines : r.Missing)
        for (const std::string& line : lines) missing += HtmlText(line) + "\n";
      if (!missing.empty()) h << "<p>Chýbajúce riadky:</p><div class=\"lines\">" << missing << "</div>\n";
      if (r.UnmatchedCount > 0) {
        h << "<p>Riadky bez zhody (" << r.UnmatchedCount << "):</p><div class=\"lines\">";
        for (const std::string& line : r.Unmatched) h << HtmlText(line) << "\n";
        // Unmatched may hold fewer lines than UnmatchedCount, and the rest is shown as a count: 50
        // counted with 20 kept gives "[... ďalších 30 ...]".
        if (int64_t(r.Unmatched.size()) < r.UnmatchedCount)
          h << "[... ďalších " << r.UnmatchedCount - int64_t(r.Unmatched.size()) << " ...]\n";
        h << "</div>\n";
      }
    }
    h << "</section>\n";
  }
  h << "</body></html>\n";
  return h.str();
}

}  // namespace

std::vector<std::string> ResultsTableHeader() {
  // Four lines: the title, an empty line, the columns for letters a to n each after two spaces,
  // and another empty line.
  std::string letters = " ";
  for (char letter = 'a'; letter <= 'n'; ++letter) letters += std::string("  ") + letter;
  letters += " trest  body      casy ";
  return {"Vysledky Testov", "", letters, ""};
}

std::string HtmlText(const std::string& bytes) {
  std::string out;
  // Works byte by byte. Control bytes other than LF and tab become '?', and so do high bytes whose
  // code page character lies below 0xA0. Every other byte is converted from the code page to
  // UTF-8, matching the page's utf-8 charset.
  for (unsigned char b : bytes) {
    switch (b) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters other than line ends and tabs would make the page invalid.
        if (b < 32 && b != '\n' && b != '\t') out += '?';
        else if (b >= 0x80 && CentralEuropeanChar(b) < 0xA0) out += '?';
        else out += CentralEuropeanToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
    }
  }
  return out;
}

std::string CsvField(const std::string& text) {
  // Quoted only when needed, with quotes inside doubled: a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void WriteResults(const TGradeOptions& options) {
  // Each file is written in one piece, so a failing write leaves the previous version of that file
  // whole.
  std::vector<std::vector<TLoaded>> all = LoadRecords(options);
  WriteFileAtomically(options.Out + "/vysledky.vys", TableText(all));
  WriteFileAtomically(options.Out + "/vysledky.csv", CsvText(options, all));
  WriteFileAtomically(options.Out + "/index.html", PageText(options, all));
}
