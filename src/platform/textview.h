#pragma once
// A multi-line text view as the commands use it. The window implements it
// with real widgets; the command-line front and the tests with plain ones.

#include <cstddef>
#include <string>

/// A view shows at most this many lines or characters of a loaded file; a last
/// line then tells how many lines were left out, so a huge file never stalls the
/// window. The evaluator marks lines within the same caps.
constexpr int kViewLineCap = 20000;
constexpr size_t kViewCharCap = 256u << 10;

struct TTextView {
  virtual ~TTextView() = default;
  virtual void Clear() = 0;
  virtual void AppendLine(const std::string& line) = 0;
  /// Replaces the content with a text file (single-byte, CR LF lines).
  virtual void LoadFromFile(const std::string& name) = 0;
};
