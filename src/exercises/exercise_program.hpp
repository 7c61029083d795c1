// What the two exercise programs share: the drag-and-drop program and the router
// simulator are the engine's binary in another role, each showing one task in a page of
// its own and writing the result file the test window grades (result_file.hpp). A
// program is its request side: the state its page draws and the events the page sends,
// as JSON; app/ serves it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pv::exercises {

class ExerciseProgram {
 public:
  virtual ~ExerciseProgram() = default;

  // What the page draws; every program's has "status" ("ready", "saved", "unsaved" or
  // "error") and "message".
  const nlohmann::json& state() const { return state_; }
  // The page's events, in order. {"type": "alive"} only says the tab lives. The whole
  // list is refused (std::invalid_argument, which the server answers with 400) when one
  // event is not an object with a string "type" the program knows and the fields that
  // type needs; nothing is acted on once the work is saved.
  void handle(const nlohmann::json& events);
  // The tab fell silent or stayed idle too long: a program that writes its work as it
  // goes writes it now.
  virtual void finish() {}
  bool saved() const { return state_["status"] == "saved"; }

 protected:
  // Whether the page may send this event: its type is known and its fields well formed.
  virtual bool valid(std::string_view type, const nlohmann::json& event) const = 0;
  virtual void act(std::string_view type, const nlohmann::json& event) = 0;
  void fail(const std::string& message);
  // The state after writing the learner's `what` ("answer", "work"): "saved", or
  // "unsaved" and why.
  void record_write(bool written, const std::string& error, std::string_view what);

  nlohmann::json state_;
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
