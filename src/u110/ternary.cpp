#include "u110/ternary.h"

#include "common/errors.h"
#include "common/textfile.h"
#include "u110/reference.h"
#include "u110/tasks.h"

int32_t TernaryParity(int64_t n) {
  if (n == 0) return 0;
  // Truncating division: a negative n leaves a negative remainder and gives 0.
  const int64_t q = n / 3;
  const int64_t r = n % 3;
  if (r == 0 || r == 1) return TernaryParity(q);
  if (r == 2) return 1 - TernaryParity(q);
  return 0;
}

namespace {

// S(n) together with T(n + 1) and T(n + 2), so that each level of the recursion
// gets the parities it needs from the level below instead of recounting digits.
struct TOnesAndNext {
  int64_t ones;
  int32_t next1, next2;
};

TOnesAndNext OnesAndNext(int64_t n) {
  if (n < 3) return {n == 2 ? 1 : 0, TernaryParity(n + 1), TernaryParity(n + 2)};
  const int64_t q = n / 3;
  const int64_t r = n % 3;
  // Below: S(q - 1), T(q) and T(q + 1).
  const TOnesAndNext below = OnesAndNext(q - 1);
  const int32_t tq = below.next1, tq1 = below.next2;
  // T(0..3q-1) is q triples (T(j), T(j), 1 - T(j)), each with T(j) + 1 ones;
  // the last digit r then adds T(3q) = T(q), T(3q + 1) = T(q), T(3q + 2) = 1 - T(q).
  int64_t ones = AddInt64(below.ones, q);
  if (r == 0) return {AddInt64(ones, tq), tq, 1 - tq};
  if (r == 1) return {AddInt64(ones, 2 * int64_t{tq}), 1 - tq, tq1};
  ones = AddInt64(ones, 2 * int64_t{tq});
  return {AddInt64(ones, 1 - tq), tq1, tq1};
}

}  // namespace

int64_t OnesUpTo(int64_t n) { return OnesAndNext(n).ones; }

// Integers in these lines are written with width 0, text and numbers alternating.
static void WriteText(const char* s) { WriteStr(ResultFile, s); }
static void WriteNum(int64_t v) { WriteInt(ResultFile, v); }

static void TaskL(int32_t n) {
  WriteText("l) T[");
  WriteNum(n);
  WriteText("]...: ");
  const int32_t last = AddInt(n, 11);
  for (int64_t i = n; i <= last; i++) WriteNum(TernaryParity(i));
  WriteLn(ResultFile);

  const int64_t ones = OnesUpTo(n);
  WriteText("l) Pocet 1: ");
  WriteNum(ones);
  WriteLn(ResultFile);
  WriteText("l) Pocet 0: ");
  WriteNum(SubInt64(AddInt(n, 1), ones));
  WriteLn(ResultFile);
}

namespace {

// T(k) for k stepping up by one: the base-3 digits of k and the parity of its
// digits 2, so that a step costs its carries (one digit on average) instead of
// a count of all digits. Below 0, T is 0 and the digits wait at 0.
struct TTernaryCounter {
  int64_t k;
  int32_t digits[41] = {};  // lowest first; 3^40 passes the 64-bit range
  int32_t parity = 0;
};

TTernaryCounter CounterAt(int64_t k) {
  TTernaryCounter counter{k};
  for (int64_t rest = k, i = 0; rest > 0; rest /= 3, ++i) {
    counter.digits[i] = int32_t(rest % 3);
    counter.parity ^= counter.digits[i] == 2;
  }
  return counter;
}

void StepUp(TTernaryCounter& counter) {
  if (counter.k++ < 0) return;
  int i = 0;
  for (; counter.digits[i] == 2; ++i) {
    counter.digits[i] = 0;
    counter.parity ^= 1;
  }
  if (++counter.digits[i] == 2) counter.parity ^= 1;
}

}  // namespace

// The balanced prefixes T(0..k) after n, as many as m asks for. An even k is
// never examined: k + 1 terms split evenly only when k is odd. S(k) is carried
// from one k to the next: S(k + 1) = S(k) + T(k + 1).
static void TaskM(int32_t n, int32_t m) {
  int32_t k = AddInt(n, 1);
  int32_t count = 0;
  TTernaryCounter counter = CounterAt(k);
  int64_t ones = OnesUpTo(k);
  // ">=" rather than "=": with m <= 0 the loop ends after the first k instead
  // of running until k overflows.
  do {
    if (k % 2 != 0) {
      const int32_t s = ToInt32(ones);
      if (MulInt(2, s) == AddInt(k, 1)) {
        WriteText("m) Pre: ");
        WriteNum(k);
        WriteText(" rovnako 1: ");
        WriteNum(s);
        WriteText(" 0: ");
        WriteNum(s);
        WriteLn(ResultFile);
        count++;
      }
    }
    k = AddInt(k, 1);
    StepUp(counter);
    ones += counter.parity;
  } while (count < m);
}

static void WriteExcessLine(int32_t m, const char* side, int64_t x) {
  const int64_t ones = OnesUpTo(x);
  WriteText("n) Nul o: ");
  WriteNum(m);
  WriteText(side);
  WriteNum(x);
  WriteText(" mame 0: ");
  WriteNum(SubInt64(AddInt64(x, 1), ones));
  WriteText(" 1: ");
  WriteNum(ones);
  WriteLn(ResultFile);
}

// X (m - 1 ternary ones) has m more zeros than ones up to it, Y (ternary 21
// followed by m ones) m more ones than zeros.
static void TaskN(int32_t m) {
  int64_t x = 0;
  for (int32_t i = 1; i < m; i++) x = AddInt64(MulInt64(3, x), 1);
  int64_t y = 7;
  for (int32_t i = 1; i <= m; i++) y = AddInt64(MulInt64(3, y), 1);
  WriteExcessLine(m, " viac pre: ", x);
  WriteExcessLine(m, " menej pre: ", y);
}

void TaskLMN() {
  const int32_t n = ReadInt(InputFile);
  const int32_t m = ReadInt(InputFile);
  TaskL(n);
  TaskM(n, m);
  TaskN(m);
}
