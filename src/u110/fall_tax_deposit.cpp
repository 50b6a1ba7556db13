#include "u110/fall_tax_deposit.h"

#include <cmath>
#include <cstdint>

#include "common/errors.h"
#include "common/real.h"
#include "common/textfile.h"
#include "u110/reference.h"

void TaskC() {
  const double t = ReadReal(InputFile);
  const Extended h = t * Extended(t) * kGravity / 2 * 100;
  // Any height from 2^62 cm up is out of range anyway; testing it here keeps
  // the 64-bit rounding from failing first with another message.
  if (h >= 0x1p62L) ThrowRangeCheck();
  const int32_t height = ToInt32(RoundReal(h));

  WriteStr(ResultFile, "c) Vyska veze: ");
  WriteInt(ResultFile, height / 100);
  WriteStr(ResultFile, "m ");
  WriteInt(ResultFile, height % 100);
  WriteStr(ResultFile, "cm");
  WriteLn(ResultFile);
}

void TaskD() {
  const double a = ReadReal(InputFile);
  const double b = ReadReal(InputFile);
  const double c = ReadReal(InputFile);

  const double d = StoreDouble(b * Extended(b) - 4 * Extended(a) * c);
  if (!(d >= 0)) {
    WriteStr(ResultFile, "d) Dane neplatim");
    WriteLn(ResultFile);
    return;
  }
  const double s = StoreDouble(FSqrt(d));
  // With a = 0 the first root already faults: b < 0 gives a non-zero ÷ 0,
  // b >= 0 gives 0 ÷ 0.
  const double x1 = StoreDouble(std::fabs(FDiv((-Extended(b) + s) / 2, a)));
  const double x2 = StoreDouble(std::fabs(FDiv((-Extended(b) - s) / 2, a)));
  const double r = x2 < x1 ? x2 : x1;

  WriteStr(ResultFile, "d) Dan: ");
  WriteInt(ResultFile, TruncReal(r));
  WriteStr(ResultFile, "KT");
  WriteLn(ResultFile);
}

void TaskE() {
  const double d0 = ReadReal(InputFile);
  const double p = ReadReal(InputFile);
  ReadLn(InputFile);

  WriteStr(ResultFile, "e) Vklad: ");
  WriteReal(ResultFile, d0, 0, 2);
  WriteStr(ResultFile, "KT  Percento: ");
  WriteReal(ResultFile, p, 0, 2);
  WriteStr(ResultFile, "% p.m.");
  WriteLn(ResultFile);

  // Interest compounds on the amount as stored, rounded to a double each month.
  double amount = d0;
  for (int32_t month = 1; month <= 12; month++) {
    amount = StoreDouble((p / Extended(100) + 1) * amount);
    WriteStr(ResultFile, "e) ");
    WriteInt(ResultFile, month, 2);
    WriteStr(ResultFile, ". ");
    WriteReal(ResultFile, amount, 8, 2);
    WriteStr(ResultFile, "KT");
    WriteLn(ResultFile);
  }

  const Extended rate = FDiv(amount, d0) * 100 - 100;
  WriteStr(ResultFile, "e) Rocny urok: ");
  WriteReal(ResultFile, rate, 0, 2);
  WriteStr(ResultFile, "% p.a.");
  WriteLn(ResultFile);
}
