// Reading, printing and counting the board, and the f) and g) task lines.

#include <gtest/gtest.h>

#include "sudoku_fixture.h"
#include "u110/tasks.h"

namespace {

using Lines = std::vector<std::string>;

// Every row first holds "123456789" through ApplyGridRow, so a cell the read leaves alone still
// shows its old digit. In "0 3.x6" the 0, blank and x keep 1, 2 and 5, the 3 and 6 are written,
// the dot empties its cell and columns past the line's end become empty, giving "123.56...". A
// long line uses nine characters and skips the rest, so "5" lands in row 2.
TEST_F(SudokuTest, ReadGridChangesOnlyDotsAndDigits) {
  struct Case {
    const char* name;
    Lines input;     // the lines after the board lines taken from `previous`
    Lines expected;  // the nine rows printed afterwards
  };
  // Every row starts as row 1 of the valid board, "123456789".
  const Case cases[] = {
      {"short line padded with empty cells", {"12"}, {"12......."}},
      {"zero, blank and letter keep the cell", {"0 3.x6"}, {"123.56..."}},
      {"empty line empties the row", {""}, {"........."}},
      {"long line: only nine count, rest of the line skipped", {"1234567891", "5"},
       {"123456789", "5........"}},
      {"lone CR is dropped, not a line end", {"12\r34"}, {"1234....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board = TGrid{};
    for (int r = 1; r <= 9; ++r) ApplyGridRow(Board.Cells, r, "123456789");
    Lines input = c.input;
    Lines expected = Prefixed("x) ", c.expected);
    // Lines missing at the end of the file read as empty rows.
    while (expected.size() < 9) expected.push_back("x) .........");
    TaskRun run = Run(CrLfLines(input), [] {
      ReadGrid(Board);
      PrintGrid(Board.Cells, "x) ");
    });
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(SplitLines(run.output), expected);
  }
}

TEST_F(SudokuTest, BoardKeepsCellsAcrossReadsAndRuns) {
  // Solved board, then a puzzle whose "0" and blank keep the solved digits.
  Lines input = ValidRows();
  input.insert(input.end(), {"0 .......", ".........", ".........", ".........", ".........",
                             ".........", ".........", ".........", "........0"});
  // The first ReadGrid reads the solved rows and the second reads the puzzle over them: row 1's "0
  // " keeps 1 and 2, row 9's final 0 keeps its last digit, and the dots empty every other cell.
  TaskRun first = Run(CrLfLines(input), [] {
    ReadGrid(Board);
    ReadGrid(Board);
    PrintGrid(Board.Cells, "g) ");
  });
  Lines rows = SplitLines(first.output);
  ASSERT_EQ(rows.size(), 9u);
  // Eight empty cells, then the ninth digit of the valid board's row 9.
  const std::string kept = "g) ........" + ValidRows()[8].substr(8);
  EXPECT_EQ(rows[0], "g) 12.......");
  EXPECT_EQ(rows[8], kept);

  // The next run starts from what the previous one left.
  TaskRun second = Run(CrLfLines({"000000000", "000000000", "000000000", "000000000", "000000000",
                                  "000000000", "000000000", "000000000", "0000000001"}),
                       [] { TaskF(); });
  // Board is shared across runs: the zeros keep every cell and row 9's tenth character is skipped,
  // so TaskF prints the board the first run left.
  Lines board = LinesWith(second, "f) ");
  ASSERT_GE(board.size(), 9u);
  EXPECT_EQ(board[0], "f) 12.......");
  // The same row as kept, with the prefix letter changed from g to f.
  EXPECT_EQ(board[8], "f" + kept.substr(1));
}

// TaskF prints the nine rows it read before the check lines, and afterwards Board.Known counts all
// 81 cells as filled.
TEST_F(SudokuTest, TaskFOfStoredSets) {
  struct Case {
    int set;
    Lines check;  // the lines after the nine board lines
  };
  const Case cases[] = {
      {1,
       {"f) 3 sa nevyskytuje v riadku: 2", "f) 9 je viac krat v riadku: 2", "f) 3 sa nevyskytuje v stlpci: 5",
        "f) 9 je viac krat v stlpci: 5", "f) 3 sa nevyskytuje v stvorci: 1,2", "f) 9 je viac krat v stvorci: 1,2",
        "f) Pocet chyb: 6"}},
      {2,
       {"f) 3 sa nevyskytuje v riadku: 2", "f) 5 sa nevyskytuje v riadku: 2", "f) 1 je viac krat v riadku: 2",
        "f) 8 je viac krat v riadku: 2", "f) 1 sa nevyskytuje v riadku: 9", "f) 7 je viac krat v riadku: 9",
        "f) 3 sa nevyskytuje v stlpci: 5", "f) 8 je viac krat v stlpci: 5", "f) 1 sa nevyskytuje v stlpci: 6",
        "f) 7 je viac krat v stlpci: 6", "f) 5 sa nevyskytuje v stlpci: 8", "f) 1 je viac krat v stlpci: 8",
        "f) 3 sa nevyskytuje v stvorci: 1,2", "f) 8 je viac krat v stvorci: 1,2",
        "f) 5 sa nevyskytuje v stvorci: 1,3", "f) 1 je viac krat v stvorci: 1,3",
        "f) 1 sa nevyskytuje v stvorci: 3,2", "f) 7 je viac krat v stvorci: 3,2", "f) Pocet chyb: 18"}},
      {3,
       {"f) 7 sa nevyskytuje v riadku: 2", "f) 8 je viac krat v riadku: 2", "f) 8 sa nevyskytuje v riadku: 7",
        "f) 1 je viac krat v riadku: 7", "f) 4 sa nevyskytuje v riadku: 8", "f) 9 je viac krat v riadku: 8",
        "f) 7 sa nevyskytuje v stlpci: 2", "f) 8 je viac krat v stlpci: 2", "f) 8 sa nevyskytuje v stlpci: 3",
        "f) 1 je viac krat v stlpci: 3", "f) 4 sa nevyskytuje v stlpci: 8", "f) 9 je viac krat v stlpci: 8",
        "f) 7 sa nevyskytuje v stvorci: 1,1", "f) 8 je viac krat v stvorci: 1,1",
        "f) 8 sa nevyskytuje v stvorci: 3,1", "f) 1 je viac krat v stvorci: 3,1",
        "f) 4 sa nevyskytuje v stvorci: 3,3", "f) 9 je viac krat v stvorci: 3,3", "f) Pocet chyb: 18"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    Board = TGrid{};
    Lines solved = StoredLines(c.set, 4, 12);
    TaskRun run = Run(CrLfLines(solved), [] { TaskF(); });
    EXPECT_EQ(run.error, "");
    Lines expected = Prefixed("f) ", solved);
    expected.insert(expected.end(), c.check.begin(), c.check.end());
    EXPECT_EQ(SplitLines(run.output), expected);
    EXPECT_EQ(Board.Known, 81);
  }
}

TEST_F(SudokuTest, TaskGOfStoredSets) {
  struct Case {
    int set;
    int known;
    Lines tail;  // statistics, check and difficulty lines
  };
  // Percentages are of 81 cells: 30/81 = 37.04% and 51/81 = 62.96%; 30 givens rate Easy, 28 rate
  // Normal.
  const Case cases[] = {
      {1, 30,
       {"g) Zname cifry: 30", "g) Doplnit: 51", "g) Zname cifry: 30 precenta: 37.04%",
        "g) Doplnit: 51 precenta: 62.96%", "g) Pocet chyb: 0", "g) Obtiaznost: Easy"}},
      {2, 28,
       {"g) Zname cifry: 28", "g) Doplnit: 53", "g) Zname cifry: 28 precenta: 34.57%",
        "g) Doplnit: 53 precenta: 65.43%", "g) Pocet chyb: 0", "g) Obtiaznost: Normal"}},
      {3, 28,
       {"g) Zname cifry: 28", "g) Doplnit: 53", "g) Zname cifry: 28 precenta: 34.57%",
        "g) Doplnit: 53 precenta: 65.43%", "g) Pocet chyb: 0", "g) Obtiaznost: Normal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    Board = TGrid{};
    // TaskF consumes the set's solved board, so TaskG reads the puzzle in the nine lines after it
    // and prints it before its statistics.
    TaskRun run = Run(CrLfLines(StoredLines(c.set, 4, 21)), [] {
      TaskF();
      TaskG();
    });
    EXPECT_EQ(run.error, "");
    Lines expected = Prefixed("g) ", StoredLines(c.set, 13, 21));
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(LinesWith(run, "g) "), expected);
    EXPECT_EQ(Board.Known, c.known);
  }
}

// Difficulty follows the count of givens: up to 25 is Difficult, 26 to 29 Normal, 30 to 80 Easy,
// and a full board gets no difficulty line.
TEST_F(SudokuTest, DifficultyBoundaries) {
  struct Case {
    int given;
    const char* line;  // nullptr: no difficulty line
  };
  const Case cases[] = {{0, "g) Obtiaznost: Difficult"}, {25, "g) Obtiaznost: Difficult"},
                        {26, "g) Obtiaznost: Normal"},   {29, "g) Obtiaznost: Normal"},
                        {30, "g) Obtiaznost: Easy"},     {80, "g) Obtiaznost: Easy"},
                        {81, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("given " + std::to_string(c.given));
    // The first `given` cells of a valid board in row-major order, so the check finds nothing.
    Lines rows = ValidRows();
    // Cell n sits at row n / 9 and column n % 9, so with 26 given, rows 1 and 2 stay full and row
    // 3 keeps its first eight digits.
    for (int n = c.given; n < 81; ++n) rows[n / 9][n % 9] = '.';
    TaskRun run = Run(CrLfLines(rows), [] { TaskG(); });
    EXPECT_EQ(run.error, "");
    Lines lines = SplitLines(run.output);
    ASSERT_FALSE(lines.empty());
    if (c.line != nullptr) {
      EXPECT_EQ(lines.back(), c.line);
      EXPECT_EQ(lines[lines.size() - 2], "g) Pocet chyb: 0");
    } else {
      EXPECT_EQ(lines.back(), "g) Pocet chyb: 0");
    }
  }
}

TEST_F(SudokuTest, StatisticsOfEmptyAndFullBoard) {
  struct Case {
    const char* name;
    Lines rows;
    int known;
    Lines expected;
  };
  const Case cases[] = {
      {"empty", Lines(9, "........."), 0,
       {"s: Zname cifry: 0", "s: Doplnit: 81", "s: Zname cifry: 0 precenta: 0.00%",
        "s: Doplnit: 81 precenta: 100.00%"}},
      {"full", ValidRows(), 81,
       {"s: Zname cifry: 81", "s: Doplnit: 0", "s: Zname cifry: 81 precenta: 100.00%",
        "s: Doplnit: 0 precenta: 0.00%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board = TGrid{};
    Board.Cells = CellsOf(c.rows);
    // Known starts at -1, so the expected count can only come from GridStatistics recounting the
    // cells.
    Board.Known = -1;
    TaskRun run = Run("", [] { GridStatistics(Board, "s: "); });
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(SplitLines(run.output), c.expected);
    EXPECT_EQ(Board.Known, c.known);
  }
}

// CountFilled returns the count of filled cells and, through row and column, the last empty cell
// in row-major order; with no empty cell it leaves them unchanged.
TEST_F(SudokuTest, CountFilledFindsLastEmptyCellRowMajor) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> empty;  // cells to empty in a valid board
    int count, row, column;                  // row/column 42: left untouched
  };
  const Case cases[] = {
      {"full board leaves the outputs untouched", {}, 81, 42, 42},
      {"highest row wins over highest column", {{2, 9}, {7, 1}}, 79, 7, 1},
      {"within the row the highest column", {{7, 1}, {7, 4}, {3, 8}}, 78, 7, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCells cells = CellsOf(ValidRows());
    for (auto [r, col] : c.empty) At(cells, r, col) = 0;
    int32_t row = 42, column = 42;
    EXPECT_EQ(CountFilled(cells, row, column), c.count);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
  // A default TCells counts as all empty, so nothing is filled and the last empty cell is [9,9].
  TCells empty;
  int32_t row = 0, column = 0;
  EXPECT_EQ(CountFilled(empty, row, column), 0);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(column, 9);
}

}  // namespace
