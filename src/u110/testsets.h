#pragma once
// The six stored test sets and the writer of the input file. Three tests are
// offered at a time; GroupOffset (0, or 3 after the access code) picks which
// three stored sets stand behind them.

#include <array>
#include <cstdint>
#include <string>

constexpr int kTestSetCount = 6;
constexpr int kTestSetLines = 25;
using TTestSet = std::array<const char*, kTestSetLines>;

extern const std::array<TTestSet, kTestSetCount> TestSets;
extern const std::array<int, kTestSetCount> TestLineCounts;

/// 0 at start; 3 once the access code has been entered, until the program ends.
extern int32_t GroupOffset;

/// The access code setting: the environment variable BELVIK_ACCESS_CODE, or the
/// delivered value when it is unset or empty. Candidate programs never see it.
std::string AccessCode();
/// When text equals the access code exactly, switches to the second group and
/// returns true. An empty text never matches.
bool EnterAccessCode(const std::string& text);

/// The input file's name as candidate programs are told to open it.
extern const char* const kInputFileName;

/// Writes the input file of test index 0..2 (any other index counts as 1) of the current group.
void WriteTestInput(int32_t testIndex);
