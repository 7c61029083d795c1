// What the two exercise programs share: the drag-and-drop program and the router
// simulator are the engine's binary in another role, each showing one task in a page of
// its own and writing the result file the test window grades (result_file.hpp). A
// program is its request side: the state its page draws and the events the page sends,
// as JSON; app/ serves it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "exercises/result_file.hpp"

namespace pv::exercises {

class ExerciseProgram {
 public:
  virtual ~ExerciseProgram() = default;

  // What the page draws; every program's has "status" and "message". The status is
  // "ready" while the learner works; "unsaved" when the last try to save wrote nothing
  // (the tab stays usable, and Done, closing the tab and the program's end try again);
  // "saved" after Done; "gone" once the test has moved on from its task; "ended" once the
  // program has ended; or "error".
  const nlohmann::json& state() const { return state_; }
  // The page's events, in order. The whole list is refused (std::invalid_argument, which
  // the server answers with 400) when one event is not an object with a string "type" the
  // program knows and the fields that type needs; they are acted on only while the tab is
  // open ("ready" or "unsaved").
  void handle(const nlohmann::json& events);
  // Whether the task is still the one on screen; once it is not, the state says so and
  // nothing more is written. True when the state changed.
  bool check_on_screen();
  // The program ends (its tab fell silent, it stayed idle too long, it was told to end):
  // the work the learner changed in an open tab is written once more, and the state says
  // that the program has ended and what became of the work. Nothing is acted on after.
  void finish();
  // Whether the result holds this tab's work as it stands.
  bool saved() const { return used() && written_ms_ == used_ms_; }

 protected:
  // `task` as result_file's task_name gives it; `what` is the learner's work as the
  // messages name it ("answer", "work").
  ExerciseProgram(FileSystem& files, const std::string& task, std::string what)
      : hold_(files, task), what_(std::move(what)) {}

  // Whether the page may send this event: its type is known and its fields well formed.
  virtual bool valid(std::string_view type, const nlohmann::json& event) const = 0;
  virtual void act(std::string_view type, const nlohmann::json& event) = 0;
  // The learner's work as the result's own sections.
  virtual std::string result_ini() const = 0;
  // Whether there is work to write once the learner has changed it.
  virtual bool has_work() const { return true; }
  void fail(const std::string& message);
  // The learner changed the work now.
  void touched() { used_ms_ = now_ms(); }
  bool used() const { return used_ms_ != 0; }
  // Writes the work when it was used (nothing otherwise). Loud (Done), the state then
  // says what became of it; quiet (the tab closing, perhaps only reloading), only when it
  // could not be written or the task has gone.
  void save(bool loud);

  nlohmann::json state_;

 private:
  bool open() const;
  // Writes the work: the outcome, or none when the learner never changed it or it holds
  // none.
  std::optional<TaskHold::Outcome> write();
  // What became of the work, as the learner reads it.
  std::string said(TaskHold::Outcome outcome) const;
  void tell(const char* status, std::string message);
  void gone();

  TaskHold hold_;
  std::string what_;
  int64_t used_ms_ = 0;     // when the learner last changed the work; 0: never
  int64_t written_ms_ = 0;  // the `used_ms_` of the work last written
  std::string error_;       // why the last write failed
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
