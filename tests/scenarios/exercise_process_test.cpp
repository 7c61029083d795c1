// The router simulator as the launcher starts it: the program's own binary in a process of
// its own, its page served on loopback. Its tab gone, it ends about the silence limit
// later; told to end (SIGTERM), it keeps the typed work and leaves no launch page behind.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/exercise_server.hpp"
#include "exercises/exercise_fixture.hpp"
#include "support/spawned.hpp"
#include "web/raw_client.hpp"

namespace pv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A simulator started in a current folder of its own, from a program folder of its own
// (the binary linked there, so its results land there), its page's address read from
// what it prints.
class Simulator {
 public:
  explicit Simulator(bool open_browser) {
    ::chmod(runtime_.path().c_str(), 0700);
    bin_.write("xdg-open", "#!/bin/sh\nexit 0\n");
    ::chmod((bin_ / "xdg-open").c_str(), 0755);
    const std::string built = std::string(PREPVANT_BINARY_DIR) + "/prepvant";
    const std::string program = program_ / "prepvant";
    std::error_code error;
    if (::link(built.c_str(), program.c_str()) != 0)
      std::filesystem::copy_file(built, program, error);
    work_.write("sim.txt", kSimTask);
    work_.write("sim_showme.txt", kSimModel);
    std::vector<std::string> args = {program, "--simulator"};
    if (!open_browser) args.insert(args.begin() + 1, "--no-browser");
    pid_ = spawn_in(work_.path(), args,
                    {"PATH=" + bin_.path() + ":/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime_.path(),
                     "HOME=" + work_.path()},
                    work_ / "stdout");
    for (int i = 0; i < 1000 && port_ == 0; ++i) {
      std::this_thread::sleep_for(10ms);
      const std::string out = work_.exists("stdout") ? work_.read("stdout") : "";
      const size_t colon = out.find("127.0.0.1:"), s = out.find("/?s=");
      if (colon == std::string::npos || s == std::string::npos || out.find('\n', s) == out.npos)
        continue;
      port_ = std::stoi(out.substr(colon + 10));
      secret_ = out.substr(s + 4, out.find('\n', s) - s - 4);
    }
  }
  ~Simulator() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  int port() const { return port_; }
  std::string request(const std::string& method, const std::string& target,
                      const std::string& body = "") const {
    return method + " " + target + (target.find('?') == target.npos ? "?" : "&") + "s=" + secret_ +
           " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }
  // Types the task's commands into the console, as its page sends them.
  bool type_the_task() const {
    RawClient c(port_);
    c.send(request("POST", "/api/input",
                   R"([{"type":"line","text":"enable"},{"type":"line","text":"conf t"},)"
                   R"({"type":"line","text":"hostname Access1"}])"));
    return c.response().starts_with("HTTP/1.1 204");
  }
  // The exit code once it has ended within `wait`, else nothing.
  std::optional<int> ended_within(std::chrono::seconds wait) {
    for (const auto until = Clock::now() + wait; Clock::now() < until;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }
  void signal(int number) const { ::kill(pid_, number); }
  std::string result() const { return program_.exists("out.ini") ? program_.read("out.ini") : ""; }
  bool launch_page_left() const { return !std::filesystem::is_empty(runtime_.path()); }

 private:
  TempFolder program_, work_, runtime_, bin_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string secret_;
  bool ended_ = false;
};

TEST(ExerciseProcess, EndsSoonAfterItsTabGoesAndKeepsTheWorkWhenToldToEnd) {
  Simulator closed(false), told(true);
  ASSERT_NE(closed.port(), 0);
  ASSERT_NE(told.port(), 0);
  // The page's held poll says the tab lives; closing the tab ends the poll.
  std::optional<RawClient> tab(std::in_place, closed.port());
  tab->send(closed.request("GET", "/api/state?stream=1&after=0"));
  ASSERT_NE(tab->until("\r\n\r\n").find("200 OK"), std::string::npos);
  ASSERT_TRUE(closed.type_the_task());
  std::this_thread::sleep_for(kExerciseSilence / 2);
  EXPECT_FALSE(closed.ended_within(0s)) << "a tab that still listens is alive";
  tab.reset();
  const auto gone = Clock::now();

  ASSERT_TRUE(told.type_the_task());
  told.signal(SIGTERM);
  EXPECT_EQ(told.ended_within(10s), 0);
  EXPECT_NE(told.result().find("hostname=Access1"), std::string::npos) << told.result();
  EXPECT_FALSE(told.launch_page_left());

  EXPECT_EQ(closed.ended_within(kExerciseSilence + 10s), 0);
  EXPECT_LT(Clock::now() - gone, kExerciseSilence + 5s);
  EXPECT_NE(closed.result().find("hostname=Access1"), std::string::npos) << closed.result();
}

}  // namespace
}  // namespace pv::testing
