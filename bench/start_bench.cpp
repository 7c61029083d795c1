// From the program's start to its page's address on its terminal, beside an empty
// program's start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/spawned.hpp"
#include "support/temp_folder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// How long a start took until its first line came, and how much of that it waited for a
// CPU that other processes held.
struct Start {
  double took_ms = -1;
  double waited_ms = 0;
};

// The scheduler's count of the time the process `pid` has waited, ready, for a CPU: the
// second field of its schedstat. 0 when the system keeps none.
double ms_waited_for_cpu(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  uint64_t ran_ns = 0, waited_ns = 0;
  in >> ran_ns >> waited_ns;
  return static_cast<double>(waited_ns) / 1e6;
}

// Starts the program with `args` in `home`, its own current folder and home as a user's,
// and reads what it prints through a pipe until its first line; no line within ten seconds
// leaves `took_ms` at -1. The process is then ended and reaped.
Start start_to_first_line(const pv::testing::TempFolder& home, std::vector<std::string> args) {
  Start result;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  const char* path = std::getenv("PATH");
  const Clock::time_point start = Clock::now();
  const pid_t pid =
      pv::testing::spawn_in(home.path(), std::move(args),
                            {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home / ".config",
                             std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")},
                            out[1]);
  ::close(out[1]);
  std::string printed;
  for (char buf[512]; pid > 0 && printed.find('\n') == std::string::npos;) {
    pollfd p{out[0], POLLIN, 0};
    const ssize_t n = ::poll(&p, 1, 10000) > 0 ? ::read(out[0], buf, sizeof buf) : 0;
    if (n <= 0) break;
    printed.append(buf, static_cast<size_t>(n));
    if (printed.find('\n') == std::string::npos) continue;
    result.took_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.waited_ms = ms_waited_for_cpu(pid);
  }
  ::close(out[0]);
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t m = values.size() / 2;
  return values.size() % 2 != 0 ? values[m] : (values[m - 1] + values[m]) / 2;
}

// The program's start to the address it prints (`--no-browser 46000`), the median of 40
// starts. The floor, an empty program's start, is this very binary started the same way,
// printing its usage (`--help`) and exiting: it pays what every start of the program pays
// (the exec, loading and linking the binary and its libraries, their static set-up, a
// line through a pipe to the starter) and does none of the program's own work, which is
// the difference. The two take turns, each first as often as second, in a fresh folder
// each pair; the first pair, which warms the caches, is left out. On a busy machine a
// start waits for a CPU, most of its time when the load is high: each start's time is
// counted without what the scheduler says it waited (its time on a machine of its own),
// and the ratio is the median of each pair's; the time as it was, waits included, is
// beside them.
void BM_StartToAddress(benchmark::State& state) {
  constexpr int kPairs = 40;
  const std::string program = std::string(PREPVANT_BINARY_DIR) + "/prepvant";
  std::vector<double> starts, empties, ratios, as_it_was;
  for (auto _ : state) {
    for (int k = 0; k <= kPairs; ++k) {
      const pv::testing::TempFolder home;
      const auto empty_start = [&] { return start_to_first_line(home, {program, "--help"}); };
      const auto program_start = [&] {
        return start_to_first_line(home, {program, "--no-browser", "46000"});
      };
      Start empty, start;
      if (k % 2 == 0) {
        empty = empty_start();
        start = program_start();
      } else {
        start = program_start();
        empty = empty_start();
      }
      if (empty.took_ms < 0 || start.took_ms < 0) {
        state.SkipWithError("the program printed no line");
        return;
      }
      if (k == 0) continue;
      starts.push_back(start.took_ms - start.waited_ms);
      empties.push_back(empty.took_ms - empty.waited_ms);
      ratios.push_back(starts.back() / empties.back());
      as_it_was.push_back(start.took_ms);
    }
    state.SetIterationTime(median(starts) / 1000);
  }
  state.counters["start_ms"] = median(starts);
  state.counters["empty_ms"] = median(empties);
  state.counters["over_empty"] = median(ratios);
  state.counters["start_ms_waits_included"] = median(as_it_was);
  state.counters["bound_ms"] = 3;
}
BENCHMARK(BM_StartToAddress)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
