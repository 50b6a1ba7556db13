#pragma once
// A multi-line text view as the commands use it. The window implements it
// with real widgets; the command-line front and the tests with plain ones.

#include <string>

struct TTextView {
  virtual ~TTextView() = default;
  virtual void Clear() = 0;
  virtual void AppendLine(const std::string& line) = 0;
  /// Replaces the content with a text file (single-byte, CR LF lines).
  virtual void LoadFromFile(const std::string& name) = 0;
};
