#include "u110/collatz.h"

#include "common/errors.h"
#include "common/real.h"
#include "common/textfile.h"
#include "u110/reference.h"
#include "u110/tasks.h"

TCollatzStats CollatzStats;

int32_t CollatzSuccessor(int32_t x) {
  if (x % 2 != 0) return AddInt(MulInt(3, x), 1);
  return x / 2;
}

void CollatzStatistics(int32_t n) {
  TCollatzStats st;
  st.TermCount = 1;
  st.Sum = n;
  for (int32_t x = n; x > 1;) {
    x = CollatzSuccessor(x);
    st.TermCount = AddInt(st.TermCount, 1);
    st.Sum = AddInt(st.Sum, x);
  }
  st.Average = StoreDouble(FDiv(Extended(st.Sum), Extended(st.TermCount)));

  // Second pass over the same terms; the first one has already proven they fit.
  st.MaxTerm = 1;
  int32_t run = 0;
  for (int32_t x = n;;) {
    if (x % 2 == 0) {
      st.EvenCount++;
      run++;
      if (run > st.LongestEvenRun) st.LongestEvenRun = run;
    } else {
      run = 0;
    }
    if (x > st.MaxTerm) st.MaxTerm = x;
    // Exact comparison of the integer with the stored double.
    if (Extended(x) > Extended(st.Average)) st.AboveAverage++;
    if (x <= 1) break;
    x = CollatzSuccessor(x);
  }
  CollatzStats = st;
}

static void WriteCountLine(const char* label, int32_t value) {
  WriteStr(ResultFile, label);
  WriteInt(ResultFile, value);
  WriteLn(ResultFile);
}

void TaskB() {
  const int32_t n = ReadInt(InputFile);

  // Terms are written as they come, so an overflowing term leaves the line cut
  // after the last term that fitted.
  WriteStr(ResultFile, "b) Postupnost: ");
  WriteInt(ResultFile, n);
  for (int32_t x = n; x > 1;) {
    x = CollatzSuccessor(x);
    WriteStr(ResultFile, " ");
    WriteInt(ResultFile, x);
  }
  WriteLn(ResultFile);

  CollatzStatistics(n);
  const TCollatzStats& st = CollatzStats;

  WriteCountLine("b) Dlzka: ", st.TermCount);
  WriteStr(ResultFile, "b) Priemer: ");
  WriteReal(ResultFile, st.Average, 0, 2);
  WriteLn(ResultFile);
  WriteCountLine("b) Max. clen: ", st.MaxTerm);
  WriteCountLine("b) Parne: ", st.EvenCount);
  WriteCountLine("b) Neparne: ", SubInt(st.TermCount, st.EvenCount));

  const Extended percent = Extended(st.AboveAverage) / Extended(st.TermCount) * 100;
  WriteStr(ResultFile, "b) Pocet nadpriemernych:");
  WriteInt(ResultFile, st.AboveAverage);
  WriteStr(ResultFile, " ");
  WriteReal(ResultFile, percent, 0, 2);
  WriteStr(ResultFile, "%");
  WriteLn(ResultFile);
  WriteCountLine("b) Najviac parnych: ", st.LongestEvenRun);
}
