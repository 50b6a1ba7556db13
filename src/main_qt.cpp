// The test bench's start: the one window, then the event loop until it closes.

#include <QApplication>

#include "Unit1/Form1_qt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TForm1 form;
  form.show();
  return application.exec();
}
