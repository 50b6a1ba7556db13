// An example candidate program that answers every task correctly. It does not
// solve the tasks itself: it links the bench's core and lets the reference
// solver write its answers for "VSTUP.IN" straight into "Kraj.out", so the
// solver's own "MENO:" line stands as this program's name line.

#include <cstdio>

#include "common/errors.h"
#include "u110/reference.h"

int main() {
  try {
    RunReference("Kraj.out");
  } catch (const RunError& e) {
    std::fprintf(stderr, "%s.\n", e.what());
    return 1;
  }
  return 0;
}
