// The router simulator program: the engine's binary started by the launcher testsim.exe
// with the task's lab name (often empty), in the folder where the engine wrote "sim.txt"
// (the task) and "sim_showme.txt" (the model transcript). It serves a console over the
// device model and, at Done, writes the [general] result the engine's checks read.
#pragma once

#include <memory>
#include <string>

#include "exercises/exercise_program.hpp"
#include "exercises/sim.hpp"
#include "platform/filesystem.hpp"

namespace pv::exercises {

class SimProgram : public ExerciseProgram {
 public:
  SimProgram(std::string lab, FileSystem& files);

  // The state adds, when the task is open, "task", "prompt", "screen" (the terminal's
  // text, its tail kept), "history", "edit" {"seq", "text"} (the input line after Tab or
  // "?") and "showme". The page sends {"type": "ctrl_z" | "showme" | "reset" | "done" |
  // "close"}, or {"type": "line" | "complete" | "help", "text"}. Closing the tab writes
  // the work as the program's end does, and the console stays open, as the tab may only
  // be reloading.

  // The terminal keeps this much of its text, so 10,000 commands cannot grow the page.
  static constexpr size_t kMaxScreen = 48 * 1024;

 private:
  struct Event;
  static const Event* event_of(std::string_view type);
  bool valid(std::string_view type, const nlohmann::json& event) const override;
  void act(std::string_view type, const nlohmann::json& event) override;
  std::string result_ini() const override { return console_->result_ini(); }

  void line(const nlohmann::json& event);
  void complete(const nlohmann::json& event);
  void help(const nlohmann::json& event);
  void ctrl_z(const nlohmann::json& event);
  void show_me(const nlohmann::json& event);
  void start_over(const nlohmann::json& event);
  void done(const nlohmann::json& event);
  void close(const nlohmann::json& event);

  void print(const std::string& text);
  void reset();
  void publish_console();

  std::string lab_;
  std::string first_prompt_ = "Router>";
  std::string transcript_;  // shown at Show Me
  std::unique_ptr<sim::Console> console_;
};

}  // namespace pv::exercises
