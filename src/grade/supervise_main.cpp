// belvik-supervise LIMIT_MS MEMORY_KIB FILE_BYTES PROGRAM [ARGS]: the
// supervisor of one graded run, started by "belvik-cli grade" (inside the
// sandbox when there is one). Not meant to be started by hand.

#include "platform/sandbox.h"

int main(int argc, char** argv) { return SuperviseMain(argc, argv); }
