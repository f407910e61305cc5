// The floor of the load benchmark's read part: reads the files named on standard input (one
// absolute path a line) with plain open/read/close on THREADS threads taking the next file as
// they finish, RUNS times, and prints the time of each run in milliseconds.
//   c++ -O2 -std=c++20 -pthread bench/native-read.cpp -o native-read
//   native-read THREADS RUNS < paths
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int threads = std::atoi(argv[1]);
  const int runs = std::atoi(argv[2]);
  std::vector<std::string> paths;
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty()) paths.push_back(line);
  std::atomic<size_t> total{0};
  for (int run = 0; run < runs; ++run) {
    std::atomic<size_t> next{0};
    auto work = [&] {
      std::string text;
      char buf[16384];
      for (size_t i; (i = next.fetch_add(1)) < paths.size();) {
        int fd = open(paths[i].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        text.clear();
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        close(fd);
        total += text.size();
      }
    };
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", ms.count());
  }
  return total.load() > 0 ? 0 : 1;
}
