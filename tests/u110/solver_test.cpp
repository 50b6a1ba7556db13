// The backtracking solver: solutions of the stored puzzles, the solution its
// search order picks among many, and the board a dead end leaves.

#include <gtest/gtest.h>

#include "sudoku_fixture.h"
#include "u110/checker.h"
#include "u110/solver.h"
#include "u110/tasks.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(SudokuTest, TaskKSolvesStoredPuzzles) {
  for (int set = 1; set <= 6; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    Board = TGrid{};
    TaskRun run = Run(CrLfLines(StoredLines(set, 4, 24)), TasksFToK);
    EXPECT_EQ(run.error, "");
    Lines k = LinesWith(run, "k) ");
    ASSERT_EQ(k.size(), 9u);
    if (set == 1) {
      EXPECT_EQ(k[0], "k) 893617254");
    }

    // Complete, keeping every given digit, and valid.
    Lines puzzle = StoredLines(set, 13, 21);
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) {
        EXPECT_NE(k[r][3 + c], '.') << "[" << r + 1 << "," << c + 1 << "]";
        if (puzzle[r][c] != '.') {
          EXPECT_EQ(k[r][3 + c], puzzle[r][c]) << "[" << r + 1 << "," << c + 1 << "]";
        }
      }
    EXPECT_TRUE(Board.Solved);
    const int32_t known = Board.Known;
    TaskRun check = Run("", [] { CheckGrid(Board, "c) "); });
    EXPECT_EQ(SplitLines(check.output), Lines{"c) Pocet chyb: 0"});
    Board.Known = known;
  }
}

TEST_F(SudokuTest, SolveGridBoards) {
  struct Case {
    const char* name;
    Lines puzzle;
    bool solved;
    Lines expected;  // the k) rows
  };
  Lines noSolution(9, ".........");
  noSolution[0] = "12345678.";
  noSolution[1] = "........9";
  const Lines invalidFull = StoredLines(1, 4, 12);
  const Case cases[] = {
      // Many solutions: the search order fills the bottom row from the right with 1, 2, 3, ...
      {"empty puzzle",
       Lines(9, "........."),
       true,
       {"246135879", "135879246", "879246135", "563412798", "412798563", "798563412", "654321987", "321987654",
        "987654321"}},
      // The first pass meets [1,9] without candidates before placing anything.
      {"no solution", noSolution, false, noSolution},
      // A full board is taken as it is, even one that breaks the rules.
      {"full board", invalidFull, true, invalidFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board = TGrid{};
    Board.Cells = CellsOf(c.puzzle);
    Board.Known = 7;
    Board.Solved = !c.solved;
    TaskRun run = Run("", TaskK);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(SplitLines(run.output), Prefixed("k) ", c.expected));
    EXPECT_EQ(Board.Solved, c.solved);
    EXPECT_EQ(Board.Known, 7);
  }
}

TEST_F(SudokuTest, DeadEndKeepsDigitsPlacedBeforeIt) {
  // Column 1 before column 9: [8,1] gets its single candidate 9, then [1,9]
  // (1..8 in its row, 9 in its column) has none.
  Lines puzzle(9, ".........");
  puzzle[0] = "12345678.";
  puzzle[1] = "........9";
  puzzle[7] = ".12345678";
  TGrid grid;
  SolveGrid(grid, CellsOf(puzzle));
  EXPECT_FALSE(grid.Solved);
  Lines placed = puzzle;
  placed[7] = "912345678";
  EXPECT_EQ(grid.Cells, CellsOf(placed));
}

}  // namespace
