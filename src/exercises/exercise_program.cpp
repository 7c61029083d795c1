/*
 * Runs one exercise program's page session: handle() checks a whole batch of page events, then
 * acts on them while the tab is open. save() and finish() write the work through hold_ and turn
 * the outcome into the state's status and message. used_ms_ and written_ms_ together tell whether
 * the latest change was written. finish() ends the session, and nothing is acted on after it.
 */
#include "exercises/exercise_program.hpp"

#include <stdexcept>

#include "platform/vbtext.hpp"

namespace pv::exercises {

namespace {

constexpr std::string_view kEnded = "The program has ended. ";

}  // namespace

void ExerciseProgram::handle(const nlohmann::json& events) {
  // Gives a pointer to the event's string "type", or nullptr when the event is not an object or
  // has no string type.
  const auto type_of = [](const nlohmann::json& event) -> const std::string* {
    if (!event.is_object()) return nullptr;
    const auto type = event.find("type");
    return type != event.end() && type->is_string() ? type->get_ptr<const std::string*>() : nullptr;
  };
  // Every event is checked before any is acted on, so one bad event leaves the state untouched.
  for (const nlohmann::json& event : events) {
    const std::string* type = type_of(event);
    if (type == nullptr || !valid(*type, event))
      throw std::invalid_argument("not an event of this exercise");
  }
  // Checking first makes events for a task the test has left fall silent, because a "gone" status
  // closes the tab.
  check_on_screen();
  for (const nlohmann::json& event : events)
    if (open()) act(*type_of(event), event);
}

bool ExerciseProgram::open() const {
  const std::string& status = state_["status"].get_ref<const std::string&>();
  return status == "ready" || status == "unsaved";
}

bool ExerciseProgram::check_on_screen() {
  const std::string& status = state_["status"].get_ref<const std::string&>();
  // A final status is never overwritten; otherwise hold_ decides whether the task is still on
  // screen.
  if (status == "gone" || status == "error" || status == "ended" || hold_.on_screen()) return false;
  gone();
  return true;
}

void ExerciseProgram::tell(const char* status, std::string message) {
  state_["status"] = status;
  state_["message"] = std::move(message);
}

void ExerciseProgram::gone() {
  tell("gone", said(TaskHold::Outcome::kGone));
}

void ExerciseProgram::fail(const std::string& message) {
  // Replaces the whole state, so the page draws only the error.
  state_ = {{"status", "error"}, {"message", message}};
}

std::optional<TaskHold::Outcome> ExerciseProgram::write() {
  // An untouched tab never answers over one that was used.
  if (!used() || !has_work()) return std::nullopt;
  const TaskHold::Outcome outcome = hold_.write(result_ini(), used_ms_, error_);
  // Records which change was written, so saved() is false again after the next touched().
  if (outcome == TaskHold::Outcome::kWritten) written_ms_ = used_ms_;
  return outcome;
}

std::string ExerciseProgram::said(TaskHold::Outcome outcome) const {
  const std::string your = "Your " + what_;
  switch (outcome) {
    case TaskHold::Outcome::kGone:
      return "The test has moved on from this task, so nothing more is saved here. You may "
             "close this tab.";
    case TaskHold::Outcome::kWritten:
      return your + " is saved. Return to the test and click Next.";
    case TaskHold::Outcome::kLaterWorkStands:
      return "This task is open in another tab too, where it was changed later: that " + what_ +
             " stands and this one is not saved.";
    case TaskHold::Outcome::kFailed:
      // A failed write falls through to the message that carries error_.
      break;
  }
  return your + " could not be saved (" + error_ +
         "): neither the program folder nor the current folder can be written.";
}

void ExerciseProgram::save(bool loud) {
  const std::optional<TaskHold::Outcome> outcome = write();
  if (!outcome) return;
  switch (*outcome) {
    case TaskHold::Outcome::kGone:
      gone();
      return;
    case TaskHold::Outcome::kWritten:
      if (loud)
        tell("saved", said(*outcome));
      else if (state_["status"] == "unsaved")
        tell("ready", "");
      return;
    case TaskHold::Outcome::kLaterWorkStands:
      // The next change here makes this tab the one used last.
      if (loud)
        tell("unsaved",
             said(*outcome) + " Change it here and click Done to save this one instead.");
      return;
    case TaskHold::Outcome::kFailed:
      tell("unsaved", said(*outcome) + " Click Done to try again.");
      return;
  }
}

void ExerciseProgram::finish() {
  std::string& status = state_["status"].get_ref<std::string&>();
  // Calling finish() again changes nothing.
  if (status == "ended") return;
  // Copied before any write, so a non-open tab keeps its last message.
  std::string message = state_["message"];  // saved, gone or error: what it says stands
  if (open()) {
    const std::optional<TaskHold::Outcome> outcome = write();
    message = outcome ? said(*outcome) : "Nothing was changed here, so nothing is saved.";
  }
  state_["message"] = std::string(kEnded) + message;
  // An error keeps its status but still gets the ended prefix.
  if (status != "error") status = "ended";
}

std::string plain_text(const std::string& html) {
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '<') {
      out += html[i];
      continue;
    }
    const size_t end = html.find('>', i);
    // A '<' with no closing '>' drops the rest of the text.
    if (end == std::string::npos) break;
    const std::string tag = lcase(html.substr(i + 1, end - i - 1));
    // Tags that begin with "br" (br, br/, br /) and "p" or "/p" become a newline; every other tag
    // vanishes.
    if (tag.rfind("br", 0) == 0 || tag == "p" || tag == "/p") out += '\n';
    i = end;
  }
  return out;
}

std::string without_launch_sentences(std::string text, std::string_view button) {
  // Each pass erases the occurrence it found, so the next find moves on. For example, "Drag items.
  // Click Launch Drag and Drop to open it. Then go." becomes "Drag items. Then go.".
  for (size_t at = text.find(button); at != std::string::npos; at = text.find(button)) {
    const size_t before = text.find_last_of(".?!\n", at);
    size_t start = before == std::string::npos ? 0 : before + 1;
    while (start < at && text[start] == ' ') ++start;
    const size_t stop = text.find_first_of(".\n", at + button.size());
    // A closing period is removed with the sentence; a closing newline is kept.
    size_t end = stop == std::string::npos ? text.size() : stop + (text[stop] == '.');
    while (end < text.size() && text[end] == ' ') ++end;
    text.erase(start, end - start);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

std::string state_text(const nlohmann::json& state) {
  // Compact output; invalid UTF-8 bytes become U+FFFD instead of making dump throw.
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pv::exercises
