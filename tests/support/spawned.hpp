// A program started for a test as the desktop would start it: with an environment of its
// own, in a folder of its own, what it prints kept in a file or read through a pipe.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace pv::testing {

// The process id, or -1 when it cannot be started. What it prints goes to `out`, an open
// descriptor (a file's, or a pipe's end), and its errors nowhere.
inline pid_t spawn_in(const std::string& folder, std::vector<std::string> args,
                      std::vector<std::string> env, int out) {
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The same with what it prints kept in the file `output`.
inline pid_t spawn_in(const std::string& folder, std::vector<std::string> args,
                      std::vector<std::string> env, const std::string& output) {
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return -1;
  const pid_t pid = spawn_in(folder, std::move(args), std::move(env), out);
  ::close(out);
  return pid;
}

}  // namespace pv::testing
