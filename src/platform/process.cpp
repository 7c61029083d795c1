/*
 * Starts helper programs through posix_spawnp and waits on them. spawn_with turns an argument
 * vector into the spawn call with fresh signal attributes. spawn_program points the child's
 * standard streams at /dev/null, while run_and_capture connects its standard output to a pipe and
 * reads it until a deadline. wait_briefly polls a child for a limited time and then hands it to
 * reap_when_ended, whose detached thread waits for its end.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/unique_fd.hpp"

extern char** environ;

namespace pv {
namespace {

using Steady = std::chrono::steady_clock;

// The exit code of a wait status; a signal counts as -1.
int exit_code(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct SpawnActions {
  posix_spawn_file_actions_t actions{};
  SpawnActions() { ::posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
};

// A started program gets the signals' default mask and handlers, whatever this one blocks
// or ignores: a program it starts must end when it is told to.
struct SpawnAttributes {
  posix_spawnattr_t attributes{};
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

pid_t spawn_with(const std::vector<std::string>& argv, SpawnActions& spawn_actions) {
  // An empty vector or program name is refused before any spawn; the caller sees -1 as for a
  // failed start.
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer into argv's strings, which must outlive the call; the list ends with the
  // null entry the spawn call needs.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const SpawnAttributes spawn_attributes;
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], &spawn_actions.actions, &spawn_attributes.attributes,
                     args.data(), environ) != 0)
    return -1;
  return pid;
}

}  // namespace

bool on_search_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.empty()) return false;
  const std::string all(path);
  size_t start = 0;
  // An empty PATH entry means the current folder: for "/bin::/usr/bin" the middle entry is checked
  // as ".", and the <= bound lets a trailing ':' give one last "." pass.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string folder = end > start ? all.substr(start, end - start) : ".";
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

void reap_when_ended(int pid) {
  try {
    // The thread blocks in waitpid until the child ends, retrying after a signal interruption, and
    // is detached so the caller never joins it.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the process is left to be reaped when this one ends.
  }
}

int spawn_program(const std::vector<std::string>& argv, const std::string& folder) {
  SpawnActions spawn_actions;
  // Desktop programs talk to the user, not to our standard streams.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    ::posix_spawn_file_actions_addopen(&spawn_actions.actions, fd, "/dev/null",
                                       fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  // The change of folder is queued for the child; if it cannot be queued, nothing is started.
  if (!folder.empty() &&
      ::posix_spawn_file_actions_addchdir_np(&spawn_actions.actions, folder.c_str()) != 0)
    return -1;
  return static_cast<int>(spawn_with(argv, spawn_actions));
}

int start_opener(const std::string& target, const std::string& folder) {
  return spawn_program({"xdg-open", !target.empty() && target[0] == '-' ? "./" + target : target},
                       folder);
}

std::optional<int> wait_briefly(int pid, int ms) {
  const auto deadline = Steady::now() + std::chrono::milliseconds(ms);
  while (true) {
    int status = 0;
    // WNOHANG makes each check return at once; the loop checks about every 5 ms until the
    // deadline, so ms = 0 gives exactly one check.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return exit_code(status);
    // A failed wait is returned as the exit code -1, not as a process still running.
    if (done < 0 && errno != EINTR) return -1;
    if (Steady::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reap_when_ended(pid);
  return std::nullopt;
}

std::optional<std::string> run_and_capture(const std::vector<std::string>& argv, int timeout_ms) {
  int fds[2];
  // O_CLOEXEC keeps both ends out of the child except where dup2 copies the write end onto its
  // standard output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  UniqueFd from_child(fds[0]);
  UniqueFd to_parent(fds[1]);
  pid_t pid = -1;
  {
    SpawnActions spawn_actions;
    ::posix_spawn_file_actions_adddup2(&spawn_actions.actions, to_parent.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&spawn_actions.actions, STDERR_FILENO, "/dev/null", O_WRONLY,
                                       0);
    ::posix_spawn_file_actions_addopen(&spawn_actions.actions, STDIN_FILENO, "/dev/null", O_RDONLY,
                                       0);
    pid = spawn_with(argv, spawn_actions);
  }
  to_parent.reset();  // the child's end: the read sees its end once the child is gone
  if (pid < 0) return std::nullopt;
  std::string out;
  bool timed_out = false;
  const auto deadline = Steady::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    // Each poll waits only for the time left, so the whole read is bounded by timeout_ms; a
    // timeout of 0 or below counts as timed out before any read, and the child is killed.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{from_child.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A poll failure other than an interruption ends the read without counting as a timeout.
    if (ready <= 0) {
      timed_out = ready == 0;
      break;
    }
    char buf[4096];
    const ssize_t n = ::read(from_child.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  from_child.reset();  // a child still writing ends rather than block
  if (timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Output is returned only for a child that ended with exit code 0 within the time; a signal
  // counts as -1.
  if (timed_out || exit_code(status) != 0) return std::nullopt;
  return out;
}

}  // namespace pv
