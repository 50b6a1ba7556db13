#pragma once
// The batch's three result files, rebuilt from the runs' records in
// submission and test order, whatever order the runs finished in:
// "vysledky.vys" (the results table with the window's rows, byte for byte),
// "vysledky.csv" (one line per run for a spreadsheet) and "index.html" (one
// self-contained page in Slovak for the teacher). Runs without a record yet
// are left out, so the files cover what has finished.

#include <string>
#include <vector>

#include "grade/record.h"

struct TGradeOptions;

/// The results table's four header lines, as the evaluation writes them.
std::vector<std::string> ResultsTableHeader();

/// Reads the runs' records and writes the three files into options.Out.
void WriteResults(const TGradeOptions& options);

/// A text from a candidate's files (single-byte, Central European code page)
/// as UTF-8 with the HTML special characters escaped.
std::string HtmlText(const std::string& bytes);

/// One CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
