#pragma once
// The run command below the window: the time limit read from its text, the
// command line made from a listed program name, and one run of the candidate
// program under the limit, timed, with everything it started ended at the
// limit, and the lines that tell how the program ended.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"

/// The record of the last started program.
extern TProcessInformation ProcessInformation;

/// The time limit text as an integer with the integer syntax (leading spaces
/// skipped); any text that is not one gives 1000.
int32_t TimeLimitFromText(const std::string& text);

/// The command line of a listed program: the name cut at its first "." (at most
/// 99 characters removed there), then ".exe". "a.b.exe" gives "a.exe", "prog" "prog.exe".
std::string CommandLineName(const std::string& listItem);

/// Runs the listed program under timeLimit milliseconds and sets CandidateRunTime
/// to the elapsed time (start included; the whole limit when exceeded). Returns
/// true when the program was still running at the limit and was ended. A command
/// line over 32 characters or a negative limit is "Range check error", raised
/// before anything is started (CandidateRunTime and LastRunFacts keep their
/// values). A program that cannot be started counts as one that ended at once.
/// Sets LastRunFacts; whatever the program started is ended too.
bool RunCandidate(const std::string& listItem, int32_t timeLimit);

/// "Prekroceny TimeLimit: <limit> msec", the line that tells the limit was exceeded.
std::string TimeLimitLine(int32_t timeLimit);

/// The lines, in Slovak (Windows-1250), that tell how the program ended: a
/// non-zero exit code, the signal that ended it, or why it could not be
/// started; then its CPU time and peak memory. None when nothing was run.
std::vector<std::string> RunFactsLines(const TRunFacts& facts);
