// The reader of one bank data file, line by line. Its parts live by the lines they take:
// the file, its header and a full exam's lines (bank_file.cpp), a record's lines and its
// drag-and-drop exercise (record_lines.cpp).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bank_file.hpp"

namespace bankgen {

inline constexpr size_t kMaxFieldBytes = 65535;

inline std::string in_quotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// What a "+" line continues.
enum class Last { none, question, answer, explanation, clue, reference, console };

// How a transcript line is used: in both fields, or in only one of them.
enum class ConsoleUse { both, explanation, clue };

struct PendingRecord {
  Record record;
  bool has_type = false, has_category = false, has_question = false, has_explanation = false,
       has_clue = false, has_reference = false, has_diagram = false, has_exhibit = false,
       has_lab = false;
  std::vector<std::pair<ConsoleUse, std::string>> console;
};

class Reader {
 public:
  explicit Reader(std::filesystem::path path) : path_(std::move(path)) { bank_.path = path_; }

  BankFile read();

 private:
  [[noreturn]] void fail(const std::string& message) const { fail_at(line_, message); }
  [[noreturn]] void fail_at(int line, const std::string& message) const {
    throw FormatError(path_, line, message);
  }

  // The file and its header (bank_file.cpp).
  void take(std::string_view line);
  std::string unescape(std::string_view raw) const;
  int number(const std::string& value, int lo, int hi, const std::string& what) const;
  int type_index(const std::string& value) const;
  void dispatch(std::string_view keyword, std::string value);
  void header(std::string_view keyword, std::string value);
  void module_line(std::string value);
  void feedback_line(const std::string& value);
  void categories_line(std::string value);
  void once(bool& seen, std::string_view keyword) const;
  void end_header();
  // A full exam's lines.
  void include(const std::string& value);
  void except(const std::string& value);
  void finish();

  // A record's lines (record_lines.cpp).
  void start_record(const std::string& value);
  void record_field(std::string_view keyword, std::string value);
  void answer_line(std::string_view keyword, std::string value);
  void console_line(std::string_view keyword, std::string value);
  void continue_text(const std::string& value);
  void end_record();
  // One line of a drag-and-drop exercise; the whole exercise is checked at the record's end.
  void dnd_line(std::string_view keyword, std::string value);
  void add_dnd_entry(std::vector<std::string>& list, std::vector<int>& lines, std::string value,
                     const char* what);
  void dnd_match(DndData& d, const std::string& value);
  // A drag-and-drop task holds its exercise number and the complete data of its exercise;
  // no other record holds drag-and-drop lines.
  void check_dnd(Record& r, const std::string& name);

  std::filesystem::path path_;
  BankFile bank_;
  int line_ = 0;
  Last last_ = Last::none;
  std::optional<PendingRecord> record_;
  std::map<int, std::string> exercises_;  // exercise number -> its record
  bool header_done_ = false, seen_feedback_ = false, seen_description_ = false, seen_title_ = false,
       seen_version_ = false;
};

}  // namespace bankgen
