/*
 * Clears what an earlier candidate run left behind, then writes the chosen test's input file.
 */
#include "Unit1/prepare_command.h"

#include "Unit1/unit1.h"
#include "platform/files.h"
#include "u110/testsets.h"

void PrepareInput(int32_t testIndex) {
  if (FileExists("Zenit.OUT")) DeleteFile("Zenit.OUT");
  CandidateRunTime = 0;
  LastRunFacts = TRunFacts{};
  WriteTestInput(testIndex);
}
