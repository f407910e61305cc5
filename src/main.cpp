#include <malloc.h>

#include "app/run.h"

int main(int argc, char** argv) {
  // glibc gives every thread that allocates an arena of its own and keeps what it once held:
  // with the worker and reader threads the process grew by tens of MiB over the first loads.
  mallopt(M_ARENA_MAX, 2);
  // Large blocks (reply texts, a listing of a whole folder) get pages of their own, given back
  // when freed. Left to itself glibc raises this limit to the largest block freed so far, and
  // after one listing of a large folder every later reply text came from the arenas.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  return zelvanor::run(argc, argv);
}
