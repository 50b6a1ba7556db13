// Prints how long the window's text views take to show a huge candidate file:
// 2,000,000 lines of 80 characters (160 MB), loaded into a wrapping and a
// non-wrapping view, each then painted and scrolled to its end.
// Run: QT_QPA_PLATFORM=offscreen build/belvik_view_timing [lines]

#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/widgets_qt.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  long lines = argc > 1 ? std::atol(argv[1]) : 2000000;
  char dir[] = "/tmp/belvik-view-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
  {
    std::string line(78, 'x');
    line.replace(0, 10, "b) \x9a\x9d\xbe\xe8\xe1\xfd ");
    line += "\r\n";
    FILE* f = std::fopen("Kraj.out", "wb");
    for (long i = 0; i < lines; ++i) std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
  std::printf("file: %ld lines, %ld bytes; views show at most %d lines\n", lines, lines * 80, kViewLineCap);
  for (auto bars : {TMemo::ScrollBars::Vertical, TMemo::ScrollBars::Both}) {
    TMemo view(nullptr, bars);
    view.resize(393, 337);
    view.show();
    QApplication::processEvents();
    auto start = std::chrono::steady_clock::now();
    view.LoadFromFile("Kraj.out");
    double load = Seconds(start);
    QApplication::processEvents();
    double shown = Seconds(start);
    int blocks = view.blockCount();
    start = std::chrono::steady_clock::now();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    double scrolled = Seconds(start);
    start = std::chrono::steady_clock::now();
    view.Clear();
    QApplication::processEvents();
    double cleared = Seconds(start);
    std::printf("%-9s load %.3f s, shown %.3f s, scroll to end %.3f s, clear %.3f s, %d lines shown\n",
                bars == TMemo::ScrollBars::Both ? "no wrap" : "wrapping", load, shown, scrolled, cleared,
                blocks);
  }
  unlink("Kraj.out");
  chdir("/");
  rmdir(dir);
}
