#include "exercises/result_file.hpp"

#include <array>
#include <chrono>

#include "platform/errors.hpp"
#include "platform/ini.hpp"
#include "platform/vbtext.hpp"

namespace pv::exercises {
namespace {

constexpr std::string_view kResult = "out.ini";
constexpr std::string_view kDialogResult = "Sims/OUT.ini";
// The hand-over of the task on screen, in the current folder beside "sim.txt".
constexpr std::string_view kTaskOnScreen = "exercise.ini";
// No hand-over the engine writes is larger; a larger file is none of its.
constexpr size_t kMaxRead = 64 * 1024;
// Where the hand-over and a result name the token.
constexpr std::string_view kTokenSection = "exercise";
constexpr std::string_view kTokenKey = "token";

// The file's text, or nothing when it is missing, unreadable or too large.
std::optional<std::string> small_file(const FileSystem& files, const std::string& name) {
  try {
    if (!files.exists(name)) return std::nullopt;
    return read_at_most(files, name, kMaxRead);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// Reads a file's lines one piece at a time, however large it is, so the memory used stays
// bounded: a line longer than `kMaxLineKept` is seen cut there.
class LineScan {
 public:
  explicit LineScan(std::unique_ptr<FileReader> reader) : reader_(std::move(reader)) {}
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      if (at_ == got_) {
        at_ = 0;
        got_ = reader_->read(buffer_.data(), buffer_.size());
        if (got_ == 0) return !line.empty();
      }
      const char c = buffer_[at_++];
      if (c == '\n') return true;
      if (c != '\r' && line.size() < kMaxLineKept) line += c;
    }
  }

 private:
  static constexpr size_t kMaxLineKept = 1024;
  std::unique_ptr<FileReader> reader_;
  std::array<char, 16 * 1024> buffer_{};
  size_t at_ = 0, got_ = 0;
};

// Whether a section header, after its "[", names the token section, as the INI reader
// takes it.
bool token_header(std::string_view header) {
  header = header.substr(0, header.find(']'));
  const size_t from = header.find_first_not_of(" \t");
  const size_t to = header.find_last_not_of(" \t");
  return from != std::string_view::npos &&
         iequals(header.substr(from, to + 1 - from), kTokenSection);
}

// The result's token section, its header and lines, found wherever it stands in a result
// of any size (a program writes it first, so the scan stops at once); none when the result
// has none or is missing or unreadable.
std::optional<std::string> token_section(const FileSystem& files, const std::string& name) {
  constexpr size_t kMaxSection = 4096;
  try {
    if (!files.exists(name)) return std::nullopt;
    LineScan scan(files.open_reader(name));
    std::optional<std::string> section;
    for (std::string line; scan.next(line);) {
      if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      const size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] == '[') {
        if (section) return section;  // the first section of that name is the one read
        if (token_header(line.substr(first + 1))) section = line + "\r\n";
      } else if (section && section->size() + line.size() < kMaxSection) {
        *section += line + "\r\n";
      }
    }
    return section;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

int64_t used_of(const std::string& result) {
  const std::optional<std::string> used = ini_lookup(result, kTokenSection, "used");
  try {
    return used ? std::stoll(*used) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

bool write_result(FileSystem& files, std::string_view content, std::string& error) {
  for (const std::string& file : {result_in_program_folder(files), result_in_current_folder()}) {
    try {
      files.replace_atomic(file, content);
      return true;
    } catch (const RuntimeError& e) {
      error = e.description;
    }
  }
  return false;
}

}  // namespace

std::string result_in_program_folder(const FileSystem& files) {
  std::string folder = files.program_folder();
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/" + std::string(kResult);
}

std::string result_in_current_folder() {
  return std::string(kResult);
}

std::string dialog_result(const std::string& app_folder) {
  return app_folder + std::string(kDialogResult);
}

std::string result_to_read(const FileSystem& files) {
  const std::string in_program_folder = result_in_program_folder(files);
  return files.exists(in_program_folder) ? in_program_folder : result_in_current_folder();
}

void remove_results(FileSystem& files) {
  std::optional<RuntimeError> failed;
  for (const std::string& file : {result_in_program_folder(files), result_in_current_folder()}) {
    try {
      files.remove_every_case(file);
    } catch (const RuntimeError& e) {
      if (!failed) failed = e;
    }
  }
  if (failed) throw *failed;
}

bool result_answers(const FileSystem& files, const std::string& token) {
  const std::optional<std::string> result = token_section(files, result_to_read(files));
  const std::optional<std::string> named =
      result ? ini_lookup(*result, kTokenSection, kTokenKey) : std::nullopt;
  return !named || *named == token;
}

std::string task_name(std::string_view program, std::string_view argument) {
  std::string name(program);
  if (!argument.empty()) name += " " + std::string(argument);
  return name;
}

void present_task(FileSystem& files, const std::string& task, const std::string& token) {
  const std::string section = "[" + std::string(kTokenSection) + "]\r\n";
  files.replace_atomic(kTaskOnScreen, section + "task=" + task + "\r\n" + std::string(kTokenKey) +
                                          "=" + token + "\r\n");
}

bool withdraw_task(FileSystem& files) {
  bool removed = false;
  skip([&] {
    files.remove_every_case(kTaskOnScreen);
    removed = true;
  });
  return removed;
}

TaskHold::TaskHold(FileSystem& files, const std::string& task) : files_(files) {
  if (!files.exists(kTaskOnScreen)) {
    claimed_ = true;  // started by hand, with no test beside it
    return;
  }
  const std::optional<std::string> hand_over = small_file(files, std::string(kTaskOnScreen));
  if (!hand_over) return;
  token_ = ini_lookup(*hand_over, kTokenSection, kTokenKey);
  claimed_ = token_ && !token_->empty() && ini_lookup(*hand_over, kTokenSection, "task") == task;
}

std::optional<std::string> TaskHold::token_now() const {
  const std::optional<std::string> hand_over = small_file(files_, std::string(kTaskOnScreen));
  if (!hand_over) return std::nullopt;
  return ini_lookup(*hand_over, kTokenSection, kTokenKey).value_or("");
}

bool TaskHold::on_screen() const {
  return claimed_ && token_now() == token_;
}

TaskHold::Outcome TaskHold::write(std::string_view content, int64_t used_ms,
                                  std::string& error) const {
  if (!on_screen()) return Outcome::kGone;
  const std::optional<std::string> there = token_section(files_, result_to_read(files_));
  if (there && ini_lookup(*there, kTokenSection, kTokenKey) == token_ && used_of(*there) > used_ms)
    return Outcome::kLaterWorkStands;
  // The token first: a reader finds it at once, whatever the size of the work after it.
  std::string result = "[" + std::string(kTokenSection) + "]\r\n";
  if (token_) result += std::string(kTokenKey) + "=" + *token_ + "\r\n";
  result += "used=" + std::to_string(used_ms) + "\r\n";
  result += content;
  return write_result(files_, result, error) ? Outcome::kWritten : Outcome::kFailed;
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace pv::exercises
