// The rule check on crafted boards: what is reported, in which order, and when
// missing digits count.

#include <gtest/gtest.h>

#include "sudoku_fixture.h"
#include "u110/checker.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(SudokuTest, CheckGridFindings) {
  struct Case {
    const char* name;
    Lines rows;
    int known;
    Lines expected;
  };
  Lines valid = ValidRows();  // rows "123456789", "456789123", "789123456", ...

  // [1,1] repeats [1,2]'s 2 and [9,9] is empty: the 1 now missing is not reported.
  Lines eighty = valid;
  eighty[0][0] = '2';
  eighty[8][8] = '.';

  // A full board whose row 1 holds 1 three times, in columns 1 to 3.
  Lines thrice = valid;
  thrice[0][1] = '1';
  thrice[0][2] = '1';

  const Case cases[] = {
      {"valid solved board", valid, 81, {"x) Pocet chyb: 0"}},
      {"empty board", Lines(9, "........."), 0, {"x) Pocet chyb: 0"}},
      {"80 filled: only repeats",
       eighty,
       80,
       {"x) 2 je viac krat v riadku: 1", "x) 2 je viac krat v stlpci: 1", "x) 2 je viac krat v stvorci: 1,1",
        "x) Pocet chyb: 3"}},
      {"digit three times in a full row",
       thrice,
       81,
       {"x) 2 sa nevyskytuje v riadku: 1", "x) 3 sa nevyskytuje v riadku: 1", "x) 1 je viac krat v riadku: 1",
        "x) 2 sa nevyskytuje v stlpci: 2", "x) 1 je viac krat v stlpci: 2", "x) 3 sa nevyskytuje v stlpci: 3",
        "x) 1 je viac krat v stlpci: 3", "x) 2 sa nevyskytuje v stvorci: 1,1",
        "x) 3 sa nevyskytuje v stvorci: 1,1", "x) 1 je viac krat v stvorci: 1,1", "x) Pocet chyb: 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board = TGrid{};
    Board.Cells = CellsOf(c.rows);
    TaskRun run = Run("", [] { CheckGrid(Board, "x) "); });
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(SplitLines(run.output), c.expected);
    EXPECT_EQ(Board.Known, c.known);
  }
}

TEST_F(SudokuTest, CheckGridNamesBoxRowFirst) {
  // Box row 3, box column 2 differs from box row 2, box column 3: a swapped
  // pair would name the wrong box.
  Lines rows = ValidRows();
  rows[6][3] = rows[6][4];  // [7,4] repeats [7,5]
  Board.Cells = CellsOf(rows);
  TaskRun run = Run("", [] { CheckGrid(Board, "f) "); });
  Lines lines = SplitLines(run.output);
  const std::string digit(1, rows[6][4]);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "f) " + digit + " je viac krat v stvorci: 3,2"), lines.end());
  EXPECT_EQ(lines.back(), "f) Pocet chyb: 6");
}

}  // namespace
