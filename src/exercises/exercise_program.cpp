#include "exercises/exercise_program.hpp"

#include <stdexcept>

#include "platform/vbtext.hpp"

namespace pv::exercises {

void ExerciseProgram::handle(const nlohmann::json& events) {
  const auto type_of = [](const nlohmann::json& event) -> const std::string* {
    if (!event.is_object()) return nullptr;
    const auto type = event.find("type");
    return type != event.end() && type->is_string() ? type->get_ptr<const std::string*>() : nullptr;
  };
  for (const nlohmann::json& event : events) {
    const std::string* type = type_of(event);
    if (type == nullptr || !valid(*type, event))
      throw std::invalid_argument("not an event of this exercise");
  }
  check_on_screen();
  for (const nlohmann::json& event : events)
    if (state_["status"] == "ready") act(*type_of(event), event);
}

bool ExerciseProgram::check_on_screen() {
  const std::string& status = state_["status"].get_ref<const std::string&>();
  if (status == "gone" || status == "error" || hold_.on_screen()) return false;
  gone();
  return true;
}

void ExerciseProgram::gone() {
  state_["status"] = "gone";
  state_["message"] =
      "The test has moved on from this task, so nothing more is saved here. You may close "
      "this tab.";
}

void ExerciseProgram::fail(const std::string& message) {
  state_ = {{"status", "error"}, {"message", message}};
}

void ExerciseProgram::save(std::string_view content, std::string_view what, bool loud) {
  if (!used()) return;  // an untouched tab never answers over one that was used
  const std::string your = "Your " + std::string(what);
  std::string error;
  switch (hold_.write(content, used_ms_, error)) {
    case TaskHold::Outcome::kGone:
      gone();
      return;
    case TaskHold::Outcome::kWritten:
      if (!loud) return;
      state_["status"] = "saved";
      state_["message"] = your + " is saved. Return to the test and click Next.";
      return;
    case TaskHold::Outcome::kLaterWorkStands:
      if (!loud) return;
      state_["status"] = "unsaved";
      state_["message"] =
          "This task is open in another tab too, where it was changed later: that " +
          std::string(what) + " stands and this one is not saved.";
      return;
    case TaskHold::Outcome::kFailed:
      state_["status"] = "unsaved";
      state_["message"] = your + " could not be saved (" + error +
                          "): neither the program folder nor the current folder can be written.";
      return;
  }
}

std::string plain_text(const std::string& html) {
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '<') {
      out += html[i];
      continue;
    }
    const size_t end = html.find('>', i);
    if (end == std::string::npos) break;
    const std::string tag = lcase(html.substr(i + 1, end - i - 1));
    if (tag.rfind("br", 0) == 0 || tag == "p" || tag == "/p") out += '\n';
    i = end;
  }
  return out;
}

std::string without_launch_sentences(std::string text, std::string_view button) {
  for (size_t at = text.find(button); at != std::string::npos; at = text.find(button)) {
    const size_t before = text.find_last_of(".?!\n", at);
    size_t start = before == std::string::npos ? 0 : before + 1;
    while (start < at && text[start] == ' ') ++start;
    const size_t stop = text.find_first_of(".\n", at + button.size());
    size_t end = stop == std::string::npos ? text.size() : stop + (text[stop] == '.');
    while (end < text.size() && text[end] == ' ') ++end;
    text.erase(start, end - start);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

std::string state_text(const nlohmann::json& state) {
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pv::exercises
