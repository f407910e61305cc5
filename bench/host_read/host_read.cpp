// Reads the files named on standard input (absolute paths below ROOT, one a line) through the
// file service's batch read, in batches of BATCH paths all sent at once as the page sends
// them (each on a thread of its own, as on the worker pool), RUNS times, and prints each
// run's time in milliseconds.
//   bench_host_read ROOT RUNS [BATCH] < paths
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "host/file_scope.h"
#include "host/services/fs_ops.h"

using zelvanor::host::FileOps;
using zelvanor::host::FileScope;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string root = argv[1];
  const int runs = std::atoi(argv[2]);
  const size_t batch = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000;
  if (runs <= 0 || batch == 0) return 2;
  std::vector<std::string> paths;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.size() <= root.size() + 1 || line.compare(0, root.size() + 1, root + "/") != 0)
      return 2;
    paths.push_back(line.substr(root.size() + 1));
  }
  std::vector<std::vector<std::string>> batches;
  for (size_t i = 0; i < paths.size(); i += batch)
    batches.emplace_back(paths.begin() + i, paths.begin() + std::min(paths.size(), i + batch));
  const std::string patterns[] = {"$APPDATA/**"};
  FileScope scope(patterns, {{"APPDATA", root}});
  size_t bytes = 0;
  for (int run = 0; run < runs; ++run) {
    std::vector<size_t> sizes(batches.size());
    auto start = std::chrono::steady_clock::now();
    {
      std::vector<std::jthread> calls;
      for (size_t b = 0; b < batches.size(); ++b)
        calls.emplace_back(
            [&, b] { sizes[b] = FileOps(scope, &root).read_texts(batches[b]).size(); });
    }
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", ms.count());
    for (size_t s : sizes) bytes += s;
  }
  return bytes > 0 ? 0 : 1;
}
