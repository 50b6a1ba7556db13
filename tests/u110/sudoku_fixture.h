#pragma once
// Runs sudoku task steps on a small input file in a working directory of their
// own. Each test starts from an all-zero board, as after program start, since
// the board otherwise keeps its cells from one run to the next.

#include <string>
#include <vector>

#include "numeric_fixture.h"
#include "u110/grid.h"
#include "u110/tasks.h"
#include "u110/testsets.h"

class SudokuTest : public NumericTaskTest {
 protected:
  void SetUp() override {
    NumericTaskTest::SetUp();
    Board = TGrid{};
  }

  /// The sudoku steps of a reference run, in its order.
  static void TasksFToK() {
    TaskF();
    TaskG();
    TaskH();
    TaskI();
    TaskJ();
    TaskK();
  }

  /// Input lines first..last (counted from 1) of a stored test set.
  static std::vector<std::string> StoredLines(int set, int first, int last) {
    std::vector<std::string> lines;
    for (int n = first; n <= last; ++n) lines.push_back(TestSets.at(set - 1).at(n - 1));
    return lines;
  }

  /// The lines of a run that begin with the prefix, in order.
  static std::vector<std::string> LinesWith(const TaskRun& run, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : SplitLines(run.output))
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

  /// Each line behind the prefix.
  static std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(prefix + line);
    return out;
  }

  /// The cells of a board given as nine lines ("." or a digit per cell).
  static TCells CellsOf(const std::vector<std::string>& rows) {
    TCells cells;
    for (int r = 1; r <= 9; ++r) ApplyGridRow(cells, r, rows.at(r - 1));
    return cells;
  }

  /// A valid solved board: every row, column and box holds 1..9 once.
  static std::vector<std::string> ValidRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
      std::string row;
      for (int c = 0; c < 9; ++c) row += static_cast<char>('1' + (r * 3 + r / 3 + c) % 9);
      rows.push_back(row);
    }
    return rows;
  }
};
