#include "lib/run.h"

int main(int argc, char** argv) { return zelvanor::run(argc, argv); }
