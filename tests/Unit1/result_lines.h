#pragma once
// Result files for the evaluator's tests, written from lists of lines.

#include <string>
#include <vector>

#include "support/workdir.h"

using Lines = std::vector<std::string>;

/// The lines, each ended with CR LF.
inline std::string CrLf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline void WriteLines(const std::string& name, const Lines& lines) { WriteBytes(name, CrLf(lines)); }
