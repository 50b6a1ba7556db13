// The text views: single-byte Central European files decoded for display, the
// line ends of the exam's files, the cap that keeps a huge file from stalling
// the window, and the lines the commands append.

#include "platform/widgets_qt.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "../support/workdir.h"
#include "common/errors.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The system's converter is the independent judge of every byte it defines.
TEST(Views, DecodeAgreesWithTheSystemsConverterForEveryByte) {
  iconv_t cd = iconv_open("UTF-16LE", "CP1250");
  ASSERT_NE(iconv_t(-1), cd);
  int compared = 0;
  for (int b = 0; b < 256; ++b) {
    char in = char(b);
    char16_t out[2] = {0, 0};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) continue;  // undefined in the code page
    EXPECT_EQ(QChar(out[0]), DecodeCentralEuropean(std::string(1, in)).at(0)) << "byte " << b;
    ++compared;
  }
  iconv_close(cd);
  EXPECT_GE(compared, 251);
  EXPECT_EQ(QStringLiteral("Časový ťažký ľ"), DecodeCentralEuropean("\xC8\x61sov\xFD \x9D\x61\x9Ek\xFD \xBE"));
}

TEST(Views, LoadShowsTheFilesLines) {
  ScopedWorkDir dir;
  struct Case {
    const char* bytes;
    QString shown;
  } cases[] = {
      {"a\r\nb\r\n", QStringLiteral("a\nb")},                // a final line end adds no line
      {"a\nb", QStringLiteral("a\nb")},                      // LF alone and no final line end
      {"a\r\n\r\nb\r\n", QStringLiteral("a\n\nb")},          // an empty line stays
      {"\xB9\x61k\xFD\r\n", QStringLiteral("ąaký")},         // Central European letters
      {"", QString()},
  };
  for (const Case& c : cases) {
    WriteBytes("Kraj.out", c.bytes);
    TMemo view(nullptr, TMemo::ScrollBars::Both);
    view.AppendLine("old");
    view.LoadFromFile("KRAJ.OUT");  // names ignore letter case
    EXPECT_EQ(c.shown, view.toPlainText()) << c.bytes;
  }
}

TEST(Views, HugeFileShowsItsFirstPartAndCountsTheRest) {
  ScopedWorkDir dir;
  std::string bytes;
  for (int i = 0; i < kViewLineCap + 3; ++i) bytes += "b) 1\r\n";
  bytes += "last without line end";
  WriteBytes("Kraj.out", bytes);
  TMemo view(nullptr, TMemo::ScrollBars::Vertical);
  view.LoadFromFile("Kraj.out");
  QStringList lines = view.toPlainText().split(u'\n');
  ASSERT_EQ(kViewLineCap + 1, lines.size());
  EXPECT_EQ(QStringLiteral("b) 1"), lines[kViewLineCap - 1]);
  EXPECT_EQ(QStringLiteral("[... ďalších 4 riadkov nezobrazených ...]"), lines.last());

  // Long lines are cut by characters instead, and the cut line says so.
  const QString cut = QStringLiteral("… [riadok skrátený]");
  WriteBytes("Kraj.out", std::string(kViewCharCap * 2, 'x'));
  view.LoadFromFile("Kraj.out");
  EXPECT_EQ(QString(qsizetype(kViewCharCap), u'x') + cut, view.toPlainText().section(u'\n', 0, 0));
  EXPECT_EQ(QStringLiteral("[... ďalších 1 riadkov nezobrazených ...]"), view.toPlainText().section(u'\n', 1));

  std::string tenLines;
  for (int i = 0; i < 10; ++i) tenLines += std::string(100000, char('0' + i)) + "\r\n";
  WriteBytes("Kraj.out", tenLines);
  view.LoadFromFile("Kraj.out");
  lines = view.toPlainText().split(u'\n');
  ASSERT_EQ(4, lines.size());
  EXPECT_EQ(QString(100000, u'1'), lines[1]);
  EXPECT_EQ(QString(kViewCharCap - 200002, u'2') + cut, lines[2]);
  EXPECT_EQ(QStringLiteral("[... ďalších 8 riadkov nezobrazených ...]"), lines[3]);

  // A line that ends exactly at the cap is whole: no marker.
  WriteBytes("Kraj.out", std::string(kViewCharCap, 'y') + "\r\nnext\r\n");
  view.LoadFromFile("Kraj.out");
  EXPECT_EQ(QString(qsizetype(kViewCharCap), u'y'), view.toPlainText().section(u'\n', 0, 0));
}

TEST(Views, MissingFileIsFileNotFound) {
  ScopedWorkDir dir;
  TMemo view(nullptr, TMemo::ScrollBars::Both);
  try {
    view.LoadFromFile("Kraj.out");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ("File not found", e.what());
  }
}

TEST(Views, AppendedLinesFollowWhatIsShown) {
  TRichEdit view(nullptr, TMemo::ScrollBars::Vertical);
  view.AppendLine("Prekroceny TimeLimit: 5 msec");
  EXPECT_EQ(QStringLiteral("Prekroceny TimeLimit: 5 msec"), view.toPlainText());
  view.setPlainText(QStringLiteral("\n"));
  view.AppendLine("File not found");
  EXPECT_EQ(QStringLiteral("\n\nFile not found"), view.toPlainText());
  view.Clear();
  EXPECT_TRUE(view.toPlainText().isEmpty());
}

TEST(Views, ErrorBoxShowsTheMessageWithAFullStop) {
  static QString shown;
  auto previous = ShowErrorBox;
  ShowErrorBox = [](const QString& text) { shown = text; };
  ShowRunError("File not found");
  ShowErrorBox = previous;
  EXPECT_EQ(QStringLiteral("File not found."), shown);
}

}  // namespace
