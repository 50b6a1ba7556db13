// The bench's code page: Slovak letters to their Windows-1250 bytes and back.

#include "common/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, SlovakLettersAndTheirBytes) {
  const std::string utf8 = "Čas ťažký, pamäť, Ľuboš Ôsmy ÁÉÍÓÚÝ €";
  const std::string bytes = "\xC8" "as \x9D" "a\x9Ek\xFD, pam\xE4\x9D, \xBCubo\x9A \xD4smy \xC1\xC9\xCD\xD3\xDA\xDD \x80";
  EXPECT_EQ(bytes, ToCentralEuropean(utf8));
  EXPECT_EQ(utf8, CentralEuropeanToUtf8(bytes));
  EXPECT_EQ(0x0165, CentralEuropeanChar(0x9D));
  EXPECT_EQ(u'A', CentralEuropeanChar('A'));
}

TEST(Codepage, EveryByteComesBackAndForeignCharactersBecomeQuestionMarks) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(all, ToCentralEuropean(CentralEuropeanToUtf8(all)));
  EXPECT_EQ("a?b?", ToCentralEuropean("a\xE2\x88\x9E" "b\xF0\x9F\x98\x80"));  // infinity, an emoji
}

}  // namespace
