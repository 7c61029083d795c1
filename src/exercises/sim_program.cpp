#include "exercises/sim_program.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "exercises/result_file.hpp"
#include "platform/errors.hpp"
#include "platform/vbtext.hpp"

namespace pv::exercises {
namespace {

// The labs the banks' tasks name; a task without one starts the device its transcript shows.
constexpr std::array<std::string_view, 8> kLabs = {"",        "2950",     "3550", "basic_frame",
                                                   "basicip", "bgproute", "noip", "zum"};
// A task or transcript larger than this is no file the engine wrote.
constexpr size_t kMaxFile = 256 * 1024;
// A paste of many lines is typed line by line, up to this many.
constexpr size_t kMaxPastedLines = 1000;

bool switch_lab(std::string_view lab) {
  return lab == "2950" || lab == "3550";
}

// The file's text with its line ends as "\n"; false and a message when it cannot be read.
bool read_text(const FileSystem& files, const std::string& name, std::string& text,
               std::string& message) {
  try {
    std::optional<std::string> content = read_at_most(files, name, kMaxFile);
    if (!content) {
      message = "\"" + name + "\" is larger than a task's file can be.";
      return false;
    }
    std::erase(*content, '\r');
    text = std::move(*content);
    return true;
  } catch (const RuntimeError& e) {
    message = "\"" + name + "\" cannot be read (" + e.description + ").";
  } catch (const std::exception& e) {
    message = "\"" + name + "\" cannot be read (" + e.what() + ").";
  }
  return false;
}

bool has_text(const nlohmann::json& event) {
  const auto text = event.find("text");
  return text != event.end() && text->is_string();
}

}  // namespace

SimProgram::SimProgram(std::string lab, FileSystem& files)
    : ExerciseProgram(files, task_name("sim", lab), "work") {
  if (std::find(kLabs.begin(), kLabs.end(), lab) == kLabs.end()) {
    fail("The simulator has no lab named \"" + std::string(utf8_head(lab, 40)) +
         "\", so this task cannot be done here.");
    return;
  }
  std::string task, message;
  if (!read_text(files, std::string(kSimulatorTask), task, message)) {
    fail(message + " Return to the test and present the task again.");
    return;
  }
  lab_ = lab;
  task = without_launch_sentences(plain_text(task), "Launch Simulator");
  task.erase(0, std::min(task.find_first_not_of(" \n"), task.size()));
  if (!read_text(files, std::string(kSimulatorModel), transcript_, message)) transcript_.clear();
  while (!transcript_.empty() && transcript_.back() == '\n') transcript_.pop_back();
  const std::string prompt = sim::first_prompt_of(transcript_);
  first_prompt_ = !prompt.empty() ? prompt : switch_lab(lab) ? "Switch>" : "Router>";
  state_ = {{"status", "ready"},
            {"message", ""},
            {"lab", lab},
            {"task", task},
            {"screen", ""},
            {"showme", ""},
            {"edit", {{"seq", 0}, {"text", ""}}}};
  reset();
}

void SimProgram::reset() {
  // The lab gives the device's kind, the transcript where the task puts each setting.
  console_ = std::make_unique<sim::Console>(first_prompt_, lab_, transcript_);
  state_["screen"] = "";
  publish_console();
}

void SimProgram::publish_console() {
  state_["prompt"] = console_->prompt();
  state_["history"] = console_->history();
}

void SimProgram::print(const std::string& text) {
  std::string& screen = state_["screen"].get_ref<std::string&>();
  screen += text;
  if (screen.size() <= kMaxScreen) return;
  const size_t cut = screen.find('\n', screen.size() - kMaxScreen);
  screen.erase(0, cut == std::string::npos ? screen.size() - kMaxScreen : cut + 1);
}

// The page's events: each type, whether it carries a typed text, and what it does.
struct SimProgram::Event {
  std::string_view type;
  bool with_text;
  void (SimProgram::*act)(const nlohmann::json&);
};

const SimProgram::Event* SimProgram::event_of(std::string_view type) {
  static constexpr std::array<Event, 8> kEvents = {{
      {"line", true, &SimProgram::line},
      {"complete", true, &SimProgram::complete},
      {"help", true, &SimProgram::help},
      {"ctrl_z", false, &SimProgram::ctrl_z},
      {"showme", false, &SimProgram::show_me},
      {"reset", false, &SimProgram::start_over},
      {"done", false, &SimProgram::done},
      {"close", false, &SimProgram::close},
  }};
  const auto e = std::find_if(kEvents.begin(), kEvents.end(),
                              [type](const Event& k) { return k.type == type; });
  return e == kEvents.end() ? nullptr : &*e;
}

bool SimProgram::valid(std::string_view type, const nlohmann::json& event) const {
  const Event* e = event_of(type);
  return e != nullptr && (!e->with_text || has_text(event));
}

void SimProgram::act(std::string_view type, const nlohmann::json& event) {
  state_["message"] = "";
  (this->*event_of(type)->act)(event);
  publish_console();
}

void SimProgram::line(const nlohmann::json& event) {
  // A paste of several lines is typed one line after the other.
  const std::string& text = event["text"].get_ref<const std::string&>();
  size_t from = 0;
  for (size_t n = 0; n < kMaxPastedLines && from <= text.size(); ++n) {
    const size_t end = std::min(text.find('\n', from), text.size());
    std::string typed = text.substr(from, end - from);
    std::erase(typed, '\r');
    // The echo is taken before the line changes the prompt.
    const std::string echo =
        console_->prompt() + std::string(utf8_head(typed, sim::kMaxLine)) + "\n";
    print(echo + console_->feed(typed));
    from = end + 1;
  }
  if (from < text.size())
    print("% Only the first " + std::to_string(kMaxPastedLines) + " lines of a paste are typed.\n");
  touched();
}

void SimProgram::complete(const nlohmann::json& event) {
  const std::string text(utf8_head(event["text"].get_ref<const std::string&>(), sim::kMaxLine + 1));
  nlohmann::json& edit = state_["edit"];
  edit = {{"seq", edit["seq"].get<int>() + 1}, {"text", console_->complete(text)}};
}

void SimProgram::help(const nlohmann::json& event) {
  const std::string text(utf8_head(event["text"].get_ref<const std::string&>(), sim::kMaxLine + 1));
  const std::string echo = console_->prompt() + std::string(utf8_head(text, sim::kMaxLine)) + "?\n";
  print(echo + console_->help(text));
  nlohmann::json& edit = state_["edit"];
  edit = {{"seq", edit["seq"].get<int>() + 1}, {"text", text}};
}

void SimProgram::ctrl_z(const nlohmann::json&) {
  const std::string echo = console_->prompt() + "^Z\n";
  print(echo + console_->ctrl_z());
}

void SimProgram::show_me(const nlohmann::json&) {
  state_["showme"] = transcript_.empty() ? "This task has no model transcript." : transcript_;
}

void SimProgram::start_over(const nlohmann::json&) {
  if (used()) touched();  // the work is now the starting device
  reset();
  state_["message"] = "The device is back at its starting configuration.";
}

void SimProgram::done(const nlohmann::json&) {
  if (!used()) {
    state_["message"] = "Type the task's commands first: there is nothing to save yet.";
    return;
  }
  save(true);
}

void SimProgram::close(const nlohmann::json&) {
  // The tab is going, or only reloading: the work is written and the console stays
  // open, so a reloaded page goes on where it was; the program's end writes it again.
  save(false);
}

}  // namespace pv::exercises
