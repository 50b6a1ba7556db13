#pragma once
// A text view without a window: it keeps its lines in memory. The command
// line and the tests show the evaluator's output through it.

#include <string>
#include <vector>

#include "platform/textview.h"

struct TPlainView : TTextView {
  std::vector<std::string> Lines;

  void Clear() override;
  void AppendLine(const std::string& line) override;
  void LoadFromFile(const std::string& name) override;
};
