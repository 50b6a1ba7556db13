/*
 * Checks the stored input sets and the group switch. WriteTestInput writes set number GroupOffset
 * + index as VSTUP.IN, byte for byte, and removes any other letter-case spelling of that name.
 * EnterAccessCode moves GroupOffset from 0 to 3 only when the text equals AccessCode() exactly. A
 * non-empty BELVIK_ACCESS_CODE setting replaces the delivered code. Each test runs in a fresh
 * working directory.
 */
#include "u110/testsets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "support/workdir.h"

namespace {

// The six stored sets as written, byte for byte; kept here as a second copy so
// that a slip in the program's table shows up as a difference.
const char* const kExpected[6] =
    {"7 2.5\r\n1.0 -5.0 6.0\r\n1000.0 1.0\r\n194587326\r\n728996154\r\n365214879\r\n516892743\r\n482173695\r\n"
     "973645281\r\n251769438\r\n647358912\r\n839421567\r\n..3..72.4\r\n1..9...8.\r\n....85..6\r\n71....9..\r\n"
     "96.....72\r\n..4....18\r\n5..24....\r\n.4...8..3\r\n3.25..8..\r\n2 5\r\n4 5\r\n9 2\r\n2 1\r\n",
     "5 1.5\r\n-1.5 7.5 -9.0\r\n10000.0 1.1\r\n194587326\r\n728986114\r\n365214879\r\n516892743\r\n482173695\r\n"
     "973645281\r\n251769438\r\n647358912\r\n839427567\r\n2....68..\r\n6.......9\r\n..9..87..\r\n8.5.32..1\r\n"
     "...5.7...\r\n7..81.9.3\r\n..32..6..\r\n9.......8\r\n..81....7\r\n1 5\r\n1 6\r\n2 2\r\n22 3\r\n",
     "11 2.2\r\n2.0 -46.0 264.0\r\n1000000.0 0.6\r\n824563197\r\n683981425\r\n915724386\r\n451638972\r\n267419538\r\n"
     "389275614\r\n741396251\r\n196852793\r\n532147869\r\n..1...9..\r\n.8.749.1.\r\n4.......3\r\n..23.71..\r\n"
     "1.......2\r\n..72.45..\r\n3.......9\r\n.5.132.7.\r\n..8...3..\r\n7 4\r\n7 5\r\n9 5\r\n5555 25\r\n",
     "11 1.6\r\n0.1 -0.7 1.2\r\n1111.0 1.2\r\n825361794\r\n713924856\r\n469578231\r\n298643517\r\n137852469\r\n"
     "654719328\r\n571436982\r\n942185673\r\n382297745\r\n.......37\r\n53.7...98\r\n.79...2..\r\n86..51...\r\n"
     "3..2.8..6\r\n...96..25\r\n..8...71.\r\n12...4.53\r\n65.......\r\n3 5\r\n4 5\r\n9 2\r\n2222 4\r\n",
     "13 0.9\r\n-15 75 -90\r\n5555.0 0.75\r\n653794182\r\n482351967\r\n971826543\r\n824639715\r\n137485296\r\n"
     "596172438\r\n338547629\r\n769213554\r\n245968371\r\n....28..4\r\n.916.7.8.\r\n..3.9....\r\n...5.487.\r\n"
     "....6....\r\n.148.9...\r\n....8.6..\r\n.5.1.693.\r\n7..93....\r\n1 3\r\n3 6\r\n9 9\r\n111111 23\r\n",
     "87 2.4\r\n1.1 -25.30 132.0\r\n99999.0 1.25\r\n537162489\r\n942758613\r\n861493752\r\n619284375\r\n485319268\r\n"
     "328675194\r\n793821549\r\n286547939\r\n154936827\r\n.1.2..5.4\r\n639.5.7..\r\n.....9...\r\n74.3.....\r\n"
     "..2...3..\r\n.....7.21\r\n...1.....\r\n..6.3.248\r\n4.3..8.7.\r\n7 3\r\n7 5\r\n9 5\r\n5555555 29\r\n"};

// GroupOffset is shared state that EnterAccessCode changes and nothing switches back, so it is
// reset before and after every test; the ScopedWorkDir member gives each test a directory of its
// own.
struct TestSetsTest : ::testing::Test {
  ScopedWorkDir dir;
  void SetUp() override { GroupOffset = 0; }
  void TearDown() override { GroupOffset = 0; }
};

TEST_F(TestSetsTest, EveryTestOfBothGroupsIsWrittenByteExact) {
  // Group 0 holds sets 1 to 3 and group 3 holds sets 4 to 6, so group + index selects the expected
  // text; group 3 with index 2 gives kExpected[5], the sixth set.
  for (int group : {0, 3}) {
    GroupOffset = group;
    for (int index = 0; index < 3; ++index) {
      WriteTestInput(index);
      EXPECT_EQ(ReadBytes("VSTUP.IN"), kExpected[group + index]) << "set " << group + index + 1;
    }
  }
}

TEST_F(TestSetsTest, IndexOutsideTheRangeMeansTheMediumTest) {
  for (int group : {0, 3})
    for (int index : {-1, 3, -2147483647 - 1, 2147483647}) {
      GroupOffset = group;
      WriteTestInput(index);
      EXPECT_EQ(ReadBytes("VSTUP.IN"), kExpected[group + 1]) << "index " << index;
    }
}

TEST_F(TestSetsTest, ReplacesAnExistingFileOfAnyLetterCase) {
  WriteBytes("vstup.in", std::string(5000, 'x'));
  WriteBytes("Vstup.In", "stale");
  WriteTestInput(0);
  EXPECT_EQ(ReadBytes("VSTUP.IN"), kExpected[0]);
  EXPECT_FALSE(std::filesystem::exists("vstup.in"));  // no stale twin stays
  EXPECT_FALSE(std::filesystem::exists("Vstup.In"));
}

TEST_F(TestSetsTest, AccessCodeSwitchesToTheSecondGroupOnlyWhenExact) {
  unsetenv("BELVIK_ACCESS_CODE");
  // A leading or trailing space, a change of letter case, an empty text or an unrelated number all
  // fail, and the group stays 0.
  for (const char* wrong : {"_Mlyn.Pec ", "_mlyn.pec", " _Mlyn.Pec", "", "1000"}) {
    EXPECT_FALSE(EnterAccessCode(wrong)) << wrong;
    EXPECT_EQ(GroupOffset, 0);
  }
  EXPECT_TRUE(EnterAccessCode("_Mlyn.Pec"));
  EXPECT_EQ(GroupOffset, 3);
  // After the switch, a wrong code returns false but leaves the offset at 3.
  EXPECT_FALSE(EnterAccessCode("1000"));  // one-way: nothing switches back
  EXPECT_EQ(GroupOffset, 3);
}

TEST_F(TestSetsTest, AccessCodeComesFromTheSetting) {
  setenv("BELVIK_ACCESS_CODE", "tajne", 1);
  EXPECT_FALSE(EnterAccessCode("_Mlyn.Pec"));
  EXPECT_TRUE(EnterAccessCode("tajne"));
  unsetenv("BELVIK_ACCESS_CODE");
}

// An empty setting is no code: the delivered one applies, and an empty field
// (the way to run with the default limit) never switches the group.
TEST_F(TestSetsTest, EmptySettingCountsAsUnset) {
  // Set but empty, the setting is treated as unset: AccessCode() falls back to the delivered code,
  // and an empty entry still does not match.
  setenv("BELVIK_ACCESS_CODE", "", 1);
  EXPECT_EQ("_Mlyn.Pec", AccessCode());
  EXPECT_FALSE(EnterAccessCode(""));
  EXPECT_EQ(GroupOffset, 0);
  EXPECT_TRUE(EnterAccessCode("_Mlyn.Pec"));
  EXPECT_EQ(GroupOffset, 3);
  unsetenv("BELVIK_ACCESS_CODE");
}

TEST_F(TestSetsTest, UnwritableDirectoryIsAnAccessError) {
  // A directory with the file's name cannot be replaced, and this shows up as a RunError whose
  // text is exactly "File access denied".
  std::filesystem::create_directory("VSTUP.IN");  // a directory in the file's place
  try {
    WriteTestInput(0);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
}

}  // namespace
