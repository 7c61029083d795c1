// What the two exercise programs share: the drag-and-drop program and the router
// simulator are the engine's binary in another role, each showing one task in a page of
// its own and writing the result file the test window grades (result_file.hpp). A
// program is its request side: the state its page draws and the events the page sends,
// as JSON; app/ serves it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "exercises/result_file.hpp"

namespace pv::exercises {

class ExerciseProgram {
 public:
  virtual ~ExerciseProgram() = default;

  // What the page draws; every program's has "status" ("ready", "saved", "unsaved",
  // "gone" once the test has moved on from its task, or "error") and "message".
  const nlohmann::json& state() const { return state_; }
  // The page's events, in order. The whole list is refused (std::invalid_argument, which
  // the server answers with 400) when one event is not an object with a string "type" the
  // program knows and the fields that type needs; nothing is acted on once the work is
  // saved or the task has gone.
  void handle(const nlohmann::json& events);
  // Whether the task is still the one on screen; once it is not, the state says so and
  // nothing more is written. True when the state changed.
  bool check_on_screen();
  // The tab fell silent, stayed idle too long or the program is told to end: a program
  // that keeps the work as it goes writes it now.
  virtual void finish() {}
  bool saved() const { return state_["status"] == "saved"; }

 protected:
  // `task` as result_file's task_name gives it.
  ExerciseProgram(FileSystem& files, const std::string& task) : hold_(files, task) {}

  // Whether the page may send this event: its type is known and its fields well formed.
  virtual bool valid(std::string_view type, const nlohmann::json& event) const = 0;
  virtual void act(std::string_view type, const nlohmann::json& event) = 0;
  void fail(const std::string& message);
  // The learner changed the work now.
  void touched() { used_ms_ = now_ms(); }
  bool used() const { return used_ms_ != 0; }
  // Writes the learner's `what` ("answer", "work") when it was used (nothing otherwise):
  // `content` is the result's own sections. Loud (Done), the state then says what became
  // of it; quiet (the tab closing, perhaps only reloading), only that the task has gone.
  void save(std::string_view content, std::string_view what, bool loud);

  nlohmann::json state_;

 private:
  void gone();

  TaskHold hold_;
  int64_t used_ms_ = 0;  // when the learner last changed the work; 0: never
};

// Markup as plain text: line breaks kept, other markup dropped.
std::string plain_text(const std::string& html);
// The text without its sentences that send the learner to the test window's `button`
// ("Click Launch Drag and Drop to open the exercise."): in the program the task is open.
std::string without_launch_sentences(std::string text, std::string_view button);
// A program's state as its page reads it. Text that is not UTF-8 (a task file saved in
// another encoding, a long line cut inside a character) shows replacement marks instead
// of failing the whole answer.
std::string state_text(const nlohmann::json& state);

}  // namespace pv::exercises
