// The simulator tasks of the banks, for the tests that type them: each task's checks, lab
// and model transcript, and its grade after a sequence of typed lines.
#pragma once

#include <string>
#include <vector>

#include "core/shared.hpp"
#include "exercises/sim.hpp"

namespace pv::sim {

// A simulator task of a bank: its checks (the record) and its model transcript's commands.
struct Task {
  std::string bank;
  int number = 0;
  QuestionRecord record;
  std::string lab;
  std::string first_prompt;
  std::vector<std::string> commands;
};

const std::vector<Task>& all_tasks();
// A task by its bank's short name ("ZUM") and record number.
const Task& task(const std::string& bank, int number);
std::string name_of(const Task& t);

// Every configuration line of a device, each with its section's header, in order.
std::vector<std::string> all_lines(const Device& dev);

// The result after typing `commands` in a simulator handed the task's transcript, and
// whether the engine's grading passes it.
std::string result_of(const Task& t, const std::vector<std::string>& commands);
bool passes(const Task& t, const std::vector<std::string>& commands);

}  // namespace pv::sim
