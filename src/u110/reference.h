#pragma once
// The reference solver's driver: opens the result file, writes the name and
// a) lines, opens the input file and runs the tasks b) to n) in order, each
// reading where the previous one stopped and appending its lines.

#include <string>

#include "common/textfile.h"

extern TextFile InputFile;   // "VSTUP.IN", open for reading during a run
extern TextFile ResultFile;  // the reference result file, open for writing during a run

/// Computes the answers for "VSTUP.IN" into the named file. A run-time error
/// stops the run; the lines written before it stay in the file.
void RunReference(const std::string& resultName);
