#include <malloc.h>

#include "lib/run.h"

int main(int argc, char** argv) {
  // glibc gives every thread that allocates an arena of its own and keeps what it once held:
  // with the worker and reader threads the process grew by tens of MiB over the first loads.
  mallopt(M_ARENA_MAX, 2);
  return zelvanor::run(argc, argv);
}
