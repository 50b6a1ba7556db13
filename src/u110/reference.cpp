#include "u110/reference.h"

#include "u110/tasks.h"

TextFile InputFile;
TextFile ResultFile;

namespace {

// Both files belong to one run only: whatever way the run ends, they are closed
// (the result file keeping the lines written so far), so nothing stays blocked
// for the next command.
struct RunFiles {
  ~RunFiles() {
    InputFile.~TextFile();
    new (&InputFile) TextFile();
    ResultFile.~TextFile();
    new (&ResultFile) TextFile();
  }
};

}  // namespace

void RunReference(const std::string& resultName) {
  RunFiles closeOnExit;
  OpenWrite(ResultFile, resultName);
  WriteStr(ResultFile, "MENO: Novy Ziak 1A G.Obec");
  WriteLn(ResultFile);
  WriteStr(ResultFile, "a) Kocurkovsky programatorsky institut.");
  WriteLn(ResultFile);
  OpenRead(InputFile, "VSTUP.IN");
  TaskB();
  TaskC();
  TaskD();
  TaskE();
  TaskF();
  TaskG();
  TaskH();
  TaskI();
  TaskJ();
  TaskK();
  TaskLMN();
  Close(ResultFile);
  Close(InputFile);
}
