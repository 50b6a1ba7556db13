// The marks of an evaluation in the two rich views: the reference lines found
// and missing, the candidate's lines matched, unmatched and charged with the
// surplus penalty. The text of the views stays the file's, the looks differ in
// more than colour, and new text drops the marks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/workdir.h"
#include "Unit1/Form1_qt.h"
#include "Unit1/unit1.h"
#include "u110/reference.h"
#include "u110/testsets.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(TLineLook look, std::ostream* out) { *out << "look " << int(look); }

namespace {

using Lines = std::vector<std::string>;

Lines ReadLines(const std::string& name) {
  Lines lines;
  std::ifstream in(name, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void WriteLines(const std::string& name, const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteBytes(name, bytes);
}

size_t IndexOf(const Lines& lines, const std::string& prefix) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  return size_t(it - lines.begin());
}

// What the view shows of line i, scrolled into view: the colour at the right end of the line (its
// background) and whether the margin beside it holds anything but its face.
struct Painted {
  QColor background;
  bool symbol;
};

Painted PaintedLine(TRichEdit& view, int i) {
  view.setTextCursor(QTextCursor(view.document()->findBlockByNumber(i)));
  view.ensureCursorVisible();
  QImage image = view.grab().toImage();
  QRect line = view.cursorRect();
  QPoint inView = view.viewport()->mapTo(&view, QPoint(view.viewport()->width() - 3, line.center().y()));
  Painted painted{image.pixelColor(inView), false};
  QColor face = view.palette().color(QPalette::Window);
  for (int x = view.frameWidth(); x < view.viewport()->x(); ++x)
    painted.symbol = painted.symbol || image.pixelColor(x, inView.y()) != face;
  return painted;
}

class Marks : public ::testing::Test {
 protected:
  static void IgnoreErrorBox(const QString&) {}
  void SetUp() override {
    previousErrorBox = ShowErrorBox;
    ShowErrorBox = &IgnoreErrorBox;
    GroupOffset = 0;
    CandidateRunTime = 0;
    WriteTestInput(0);
    RunReference("expected.pp");
    reference = ReadLines("expected.pp");
  }
  void TearDown() override {
    form.reset();
    ShowErrorBox = previousErrorBox;
  }
  TForm1& Evaluate() {
    form = std::make_unique<TForm1>();
    form->show();
    form->Button3->click();
    return *form;
  }

  ScopedWorkDir dir;
  Lines reference;
  std::unique_ptr<TForm1> form;
  void (*previousErrorBox)(const QString&) = nullptr;
};

// A partly wrong file: a wrong a) line, a missing c) line, a repeated b) line
// and a line of no task. The penalty (b and H one line each beyond the
// reference) falls on the repeated line and the stray one.
TEST_F(Marks, EvaluationMarksTheLinesOfBothViews) {
  size_t a = IndexOf(reference, "a) "), b = IndexOf(reference, "b) "), c = IndexOf(reference, "c) ");
  ASSERT_LT(c, reference.size());
  Lines candidate = reference;
  candidate[0] = "MENO: Skusobny Ziak";
  candidate[a] = reference[a].substr(0, reference[a].size() - 1);  // without its full stop
  candidate.erase(candidate.begin() + c);
  candidate.push_back(reference[b]);
  candidate.push_back("Hotovo.");
  WriteLines("Kraj.out", candidate);

  TForm1& f = Evaluate();

  // The views show the files as they are.
  EXPECT_EQ(QString::fromStdString(candidate[1]), f.RichEdit1->document()->findBlockByNumber(1).text());
  EXPECT_EQ(int(candidate.size()), f.RichEdit1->document()->blockCount());
  EXPECT_EQ(int(reference.size()), f.RichEdit2->document()->blockCount());

  struct Case {
    const TRichEdit* view;
    size_t line;
    TLineLook look;
    const char* why;
  } cases[] = {
      {f.RichEdit2, 0, TLineLook::Plain, "the reference's name line is no task line"},
      {f.RichEdit2, a, TLineLook::Bad, "reference a) missing"},
      {f.RichEdit2, b, TLineLook::Good, "reference b) found"},
      {f.RichEdit2, c, TLineLook::Bad, "reference c) missing"},
      {f.RichEdit1, 0, TLineLook::Bad, "a name equals no reference line"},
      {f.RichEdit1, a, TLineLook::Bad, "candidate a) wrong"},
      {f.RichEdit1, b, TLineLook::Good, "candidate b) matched, its repetition comes later"},
      {f.RichEdit1, candidate.size() - 2, TLineLook::Penalty, "the repeated b) line is the latest b) line"},
      {f.RichEdit1, candidate.size() - 1, TLineLook::Penalty, "the stray line"},
  };
  for (const Case& k : cases) EXPECT_EQ(k.look, k.view->LineLook(int(k.line))) << k.why;

  // Every reference line is marked by whether the candidate's file has it, and
  // the Penalty marks times 5 are the report's penalty.
  int penaltyMarks = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    bool task = !reference[i].empty() && reference[i][0] >= 'a' && reference[i][0] <= 'n';
    bool present = std::find(candidate.begin(), candidate.end(), reference[i]) != candidate.end();
    EXPECT_EQ(!task ? TLineLook::Plain : present ? TLineLook::Good : TLineLook::Bad, f.RichEdit2->LineLook(int(i)))
        << reference[i];
  }
  for (size_t i = 0; i < candidate.size(); ++i) penaltyMarks += f.RichEdit1->LineLook(int(i)) == TLineLook::Penalty;
  EXPECT_EQ(2, penaltyMarks);
  EXPECT_TRUE(f.Memo2->toPlainText().contains(QStringLiteral("\ntrest:     -10\n")));

  // Not by colour alone: each look has a symbol of its own in the margin,
  // painted beside the line, and its background under the line.
  QStringList symbols;
  for (TLineLook look : {TLineLook::Good, TLineLook::Bad, TLineLook::Penalty}) symbols << LookSymbol(look);
  EXPECT_EQ(0, symbols.removeDuplicates());
  EXPECT_FALSE(symbols.contains(QString()));
  for (size_t line : {a, b, candidate.size() - 1}) {
    Painted painted = PaintedLine(*f.RichEdit1, int(line));
    EXPECT_EQ(LookBackground(f.RichEdit1->LineLook(int(line))), painted.background) << line;
    EXPECT_TRUE(painted.symbol) << line;
  }
  EXPECT_FALSE(PaintedLine(*f.RichEdit2, 0).symbol);
  for (const TRichEdit* view : {f.RichEdit1, f.RichEdit2}) {
    EXPECT_GT(view->viewport()->x(), view->frameWidth());  // room for the symbols
    EXPECT_TRUE(view->toolTip().contains(QStringLiteral("✓")));
  }
  EXPECT_TRUE(f.RichEdit1->toolTip().contains(QStringLiteral("−5")));
}

// Lines appended after an evaluation (a later run's time-limit line) come
// unmarked; a prepare clears the views and their marks, legend and margin.
TEST_F(Marks, AppendedLinesComeUnmarkedAndNewTextDropsTheMarks) {
  Lines candidate = reference;
  candidate.push_back("Hotovo.");
  WriteLines("Kraj.out", candidate);
  TForm1& f = Evaluate();
  int last = int(candidate.size()) - 1;
  ASSERT_EQ(TLineLook::Penalty, f.RichEdit1->LineLook(last));

  f.RichEdit1->AppendLine("Prekroceny TimeLimit: 1000 msec");
  EXPECT_EQ(TLineLook::Plain, f.RichEdit1->LineLook(last + 1));
  EXPECT_FALSE(PaintedLine(*f.RichEdit1, last + 1).symbol);
  EXPECT_EQ(f.RichEdit1->palette().color(QPalette::Base), PaintedLine(*f.RichEdit1, last + 1).background);
  EXPECT_EQ(TLineLook::Penalty, f.RichEdit1->LineLook(last));

  f.Button1->click();
  for (const TRichEdit* view : {f.RichEdit1, f.RichEdit2}) {
    EXPECT_EQ(TLineLook::Plain, view->LineLook(0));
    EXPECT_EQ(view->frameWidth(), view->viewport()->x());
    EXPECT_TRUE(view->toolTip().isEmpty());
  }
  // A file loaded into a view that was marked shows unmarked.
  f.RichEdit2->LoadFromFile("expected.pp");
  EXPECT_EQ(TLineLook::Plain, f.RichEdit2->LineLook(int(IndexOf(reference, "b) "))));
}

// A file longer than the view: the marks stop with the shown lines, and the
// line that counts the rest stays unmarked.
TEST_F(Marks, MarksAreBoundedLikeTheText) {
  Lines candidate = reference;
  candidate.resize(size_t(kViewLineCap) + 50, "z) navyse");
  WriteLines("Kraj.out", candidate);
  TForm1& f = Evaluate();
  ASSERT_EQ(kViewLineCap + 1, f.RichEdit1->document()->blockCount());
  EXPECT_EQ(TLineLook::Good, f.RichEdit1->LineLook(int(IndexOf(reference, "b) "))));
  EXPECT_EQ(TLineLook::Penalty, f.RichEdit1->LineLook(kViewLineCap - 1));
  EXPECT_EQ(TLineLook::Plain, f.RichEdit1->LineLook(kViewLineCap));
}

// A CR without its LF ends no line for the evaluator, which drops it; the
// view keeps the file's lines too, so every later mark stays on its line.
TEST_F(Marks, LoneCarriageReturnKeepsTheMarksOnTheirLines) {
  size_t a = IndexOf(reference, "a) ");
  Lines candidate = reference;
  candidate[a].insert(3, "\r");
  candidate.push_back("Hotovo.");
  WriteLines("Kraj.out", candidate);
  TForm1& f = Evaluate();
  ASSERT_EQ(int(candidate.size()), f.RichEdit1->document()->blockCount());
  EXPECT_EQ(QString::fromStdString(candidate[a]).replace(u'\r', QChar(0x240D)),
            f.RichEdit1->document()->findBlockByNumber(int(a)).text());
  EXPECT_EQ(TLineLook::Good, f.RichEdit1->LineLook(int(a)));
  EXPECT_EQ(TLineLook::Penalty, f.RichEdit1->LineLook(int(candidate.size()) - 1));
  EXPECT_EQ(TLineLook::Good, f.RichEdit2->LineLook(int(a)));
}

}  // namespace
