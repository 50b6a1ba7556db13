#include "u110/reference.h"

#include "common/errors.h"
#include "u110/tasks.h"

TextFile InputFile;
TextFile ResultFile;

namespace {

// Both files belong to one run only: whatever way the run ends, they are closed
// (the result file keeping the lines written so far), so nothing stays blocked
// for the next command. An error of this late close adds nothing to the error
// that ended the run.
void CloseAfterError(TextFile& f) {
  if (f.mode == TextFile::Mode::Closed) return;
  try {
    Close(f);
  } catch (const RunError&) {
  }
}

struct RunFiles {
  ~RunFiles() {
    CloseAfterError(ResultFile);
    CloseAfterError(InputFile);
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
