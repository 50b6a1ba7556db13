// Prints how long the window's text views take to show a huge candidate file:
// 2,000,000 lines of 80 characters (160 MB), 2,000,000 short lines (so that the
// view shows its most lines), and 160 MB in one line without a line end; each
// is loaded into a wrapping and a non-wrapping view, painted, marked as after
// an evaluation (every shown line), scrolled to its end and cleared. Then the
// whole evaluate command of the window on a "Kraj.out" of that many lines of
// 62 bytes: the click, the reference run, the scoring, the reports, both views
// loaded and marked, and the window painted.
// Run: QT_QPA_PLATFORM=offscreen build/belvik_view_timing [lines]

#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "Unit1/Form1_qt.h"
#include "Unit1/evaluate_command.h"
#include "platform/widgets_qt.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class Shape { Long, Short, OneLine };

void WriteFile(long lines, Shape shape) {
  std::string line(shape == Shape::Short ? 8 : 78, 'x');
  line.replace(0, 7, "b) \x9a\x9d\xbe\xe8");
  line += shape == Shape::OneLine ? "xx" : "\r\n";
  FILE* f = std::fopen("Kraj.out", "wb");
  for (long i = 0; i < lines; ++i) std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

// The looks of an evaluation's marks, one per line the view can show.
std::vector<TLineLook> EveryLineMarked() {
  std::vector<TLineLook> looks(kViewLineCap);
  for (size_t i = 0; i < looks.size(); ++i) looks[i] = TLineLook(1 + i % 3);
  return looks;
}

void ShowIn(TMemo::ScrollBars bars) {
  TRichEdit view(nullptr, bars);
  view.resize(393, 337);
  view.show();
  QApplication::processEvents();
  auto start = std::chrono::steady_clock::now();
  view.LoadFromFile("Kraj.out");
  double load = Seconds(start);
  QApplication::processEvents();
  double shown = Seconds(start);
  int lines = view.blockCount();
  view.Clear();
  QApplication::processEvents();
  // As after an evaluation: the file loaded and marked before the window paints again.
  start = std::chrono::steady_clock::now();
  view.LoadFromFile("Kraj.out");
  view.MarkLines(EveryLineMarked(), QStringLiteral("legend"));
  QApplication::processEvents();
  double marked = Seconds(start);
  start = std::chrono::steady_clock::now();
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  QApplication::processEvents();
  double scrolled = Seconds(start);
  start = std::chrono::steady_clock::now();
  view.Clear();
  QApplication::processEvents();
  double cleared = Seconds(start);
  std::printf("  %-9s load %.3f s, shown %.3f s, shown with marks %.3f s, scroll to end %.3f s, clear %.3f s, "
              "%d lines shown\n",
              bars == TMemo::ScrollBars::Both ? "no wrap" : "wrapping", load, shown, marked, scrolled, cleared, lines);
}

// Answers in the reference's style, every letter, numbers varying: 60
// characters and CR LF a line, after a name line.
void WriteCandidate(long lines) {
  FILE* f = std::fopen("Kraj.out", "wb");
  std::fputs("MENO: Novy Ziak 1A G.Obec\r\n", f);
  uint32_t x = 12345;
  char line[64];
  for (long i = 1; i < lines; ++i) {
    x = x * 1103515245u + 12345u;
    int n = std::snprintf(line, sizeof line, "%c) %u %u 5 3 4 6 7 8 9 1 2", char('a' + i % 14), (x >> 8) % 1000,
                          (x >> 4) % 97);
    std::fwrite(line, 1, size_t(n), f);
    for (; n < 60; ++n) std::fputc(n % 2 ? '7' : ' ', f);
    std::fputs("\r\n", f);
  }
  std::fclose(f);
}

// Views that show nothing, so that the core's share of the command shows.
struct TNoView : TTextView {
  void Clear() override {}
  void AppendLine(const std::string&) override {}
  void LoadFromFile(const std::string&) override {}
};

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void PrintErrorBox(const QString& text) { std::printf("error: %s\n", text.toLocal8Bit().constData()); }

void EvaluateInWindow(long lines) {
  ShowErrorBox = &PrintErrorBox;  // a modal box would wait for a click
  WriteCandidate(lines);
  TForm1 form;
  form.show();
  QApplication::processEvents();
  std::vector<double> core, view, whole, wholeCpu;
  for (int run = 0; run < 7; ++run) {
    TNoView none;
    TScoreDetail detail;
    auto start = std::chrono::steady_clock::now();
    EvaluateCommand(0, none, none, none, &detail);
    core.push_back(Seconds(start));
    start = std::chrono::steady_clock::now();
    form.RichEdit1->LoadFromFile("Kraj.out");
    view.push_back(Seconds(start));
    start = std::chrono::steady_clock::now();
    std::clock_t cpuStart = std::clock();
    form.Button3->click();
    QApplication::processEvents();
    whole.push_back(Seconds(start));
    wholeCpu.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
  }
  std::printf("evaluate command, %ld lines of 62 bytes, medians of %zu runs:\n", lines, whole.size());
  std::printf("  in the window %.3f s (best %.3f s, CPU %.3f s); of that, without views %.3f s, loading the "
              "candidate's view %.3f s; %d and %d lines shown\n",
              Median(whole), *std::min_element(whole.begin(), whole.end()), Median(wholeCpu), Median(core),
              Median(view), form.RichEdit1->blockCount(), form.RichEdit2->blockCount());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  long lines = argc > 1 ? std::atol(argv[1]) : 2000000;
  char dir[] = "/tmp/belvik-view-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  std::printf("views show at most %d lines or %zu characters\n", kViewLineCap, kViewCharCap);
  for (Shape shape : {Shape::Long, Shape::Short, Shape::OneLine}) {
    WriteFile(lines, shape);
    long bytes = lines * (shape == Shape::Short ? 10 : 80);
    std::printf("%s, %ld bytes:\n",
                shape == Shape::OneLine ? "one line" : (std::to_string(lines) + " lines").c_str(), bytes);
    ShowIn(TMemo::ScrollBars::Vertical);
    ShowIn(TMemo::ScrollBars::Both);
  }
  EvaluateInWindow(lines);
  for (const char* name : {"Kraj.out", "vstup.in", "vysledky.vys"}) unlink(name);
  if (chdir("/") == 0) rmdir(dir);
}
