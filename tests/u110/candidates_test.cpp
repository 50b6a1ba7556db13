// Candidate digits (task h), the single-candidate scan and its fill (tasks i, j).

#include <gtest/gtest.h>

#include "sudoku_fixture.h"
#include "u110/candidates.h"
#include "u110/tasks.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(SudokuTest, TasksHAndIOfStoredSets) {
  struct Case {
    int set;
    Lines h, i;
  };
  const Case cases[] = {
      {1,
       {"h) Moznosti [2,5]: 236", "h) Moznosti [4,5]: 2356", "h) Moznosti [9,2]: 79"},
       {"i) Moznosti [6,1]: 2", "i) Moznosti [8,1]: 6", "i) Moznosti [4,9]: 5"}},
      // [1,6] holds a given 6: its own digit is no candidate.
      // A scan that filled at once would also list [5,7] and [5,9].
      {2,
       {"h) Moznosti [1,5]: 4579", "h) Moznosti [1,6]: 13459", "h) Moznosti [2,2]: 134578"},
       {"i) Moznosti [6,6]: 4", "i) Moznosti [4,7]: 4"}},
      {3, {"h) Moznosti [7,4]: 4568", "h) Moznosti [7,5]: 5678", "h) Moznosti [9,5]: 5679"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    Board = TGrid{};
    TaskRun run = Run(CrLfLines(StoredLines(c.set, 4, 24)), TasksFToK);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(LinesWith(run, "h) "), c.h);
    EXPECT_EQ(LinesWith(run, "i) "), c.i);

    // The j) board is the g) board with exactly the i) cells filled.
    Lines expected = StoredLines(c.set, 13, 21);
    for (const std::string& line : c.i) {
      int row = line[13] - '0', column = line[15] - '0';
      expected[row - 1][column - 1] = line.back();
    }
    EXPECT_EQ(LinesWith(run, "j) "), Prefixed("j) ", expected));
  }
}

TEST_F(SudokuTest, CellWithoutCandidates) {
  // [1,9] sees 1..8 in its row and 9 in its column; [2,9] also sees 7 and 8 in its box.
  Lines input = {"12345678.", "........9", ".........", ".........", ".........",
                 ".........", ".........", ".........", ".........", "1 9", "2 9", "1 1"};
  TaskRun run = Run(CrLfLines(input), [] {
    TaskG();
    TaskH();
    TaskI();
  });
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(LinesWith(run, "h) "),
            (Lines{"h) Moznosti [1,9]: ", "h) Moznosti [2,9]: 123456", "h) Moznosti [1,1]: 9"}));
  EXPECT_EQ(LinesWith(run, "i) "), Lines{});
}

TEST_F(SudokuTest, QueryOutsideBoardStopsBeforeItsLine) {
  struct Case {
    const char* name;
    Lines queries;
  };
  const Case cases[] = {
      {"row 0", {"2 5", "0 3", "9 2"}},
      {"column 10", {"2 5", "3 10", "9 2"}},
      {"numbers missing at the end", {"2 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board = TGrid{};
    Board.Cells = CellsOf(StoredLines(1, 13, 21));
    TaskRun run = Run(CrLfLines(c.queries), TaskH);
    EXPECT_EQ(run.error, "Range check error");
    EXPECT_EQ(SplitLines(run.output), Lines{"h) Moznosti [2,5]: 236"});
  }
}

TEST(Candidates, AscendingDigitsFreeInRowColumnAndBox) {
  TCells cells;
  At(cells, 5, 5) = 5;  // own box and own cell
  At(cells, 5, 1) = 1;  // row
  At(cells, 9, 5) = 9;  // column
  At(cells, 4, 6) = 3;  // box
  At(cells, 1, 1) = 2;  // none of the three
  EXPECT_EQ(Candidates(cells, 5, 5), "24678");
  EXPECT_EQ(Candidates(cells, 6, 4), "1246789");
  EXPECT_EQ(Candidates(cells, 1, 9), "13456789");
}

}  // namespace
