// A record's lines: its fields, its console transcript, its drag-and-drop exercise, and
// the checks at its end.
#include <algorithm>
#include <string>

#include "reader.hpp"

namespace bankgen {

namespace {

// The console transcript as the explanation shows it: one line per "<br>", with the
// angle brackets of prompts written as entities.
std::string transcript_html(const PendingRecord& p) {
  // Clue-only lines are skipped. The first flag puts "<br>" only between kept lines, so a skipped
  // first entry adds no leading break. For example, kept lines "R1>show" and "up" give
  // "R1&gt;show<br>up".
  std::string out;
  bool first = true;
  for (const auto& [use, line] : p.console) {
    if (use == ConsoleUse::clue) continue;
    if (!first) out += "<br>";
    first = false;
    // Only the two angle brackets are rewritten; every other byte, ampersands included, passes
    // through as written.
    for (char c : line) {
      if (c == '>')
        out += "&gt;";
      else if (c == '<')
        out += "&lt;";
      else
        out += c;
    }
  }
  return out;
}

// The same transcript as plain text with CR LF between its lines.
std::string transcript_text(const PendingRecord& p) {
  std::string out;
  bool first = true;
  for (const auto& [use, line] : p.console) {
    // This mirrors transcript_html: explanation-only lines are dropped, and the rest are joined
    // with CR LF and left unescaped.
    if (use == ConsoleUse::explanation) continue;
    if (!first) out += "\r\n";
    first = false;
    out += line;
  }
  return out;
}

// A text field given once; a "+" line may continue the first four.
struct TextField {
  // given points at the flag that once() checks, and text at the record field. continued is what
  // last_ becomes, so Last::none for diagram, exhibit and lab makes a following "+" fail.
  std::string_view keyword;
  bool PendingRecord::*given;
  std::string Record::*text;
  Last continued;
};
constexpr TextField kTextFields[] = {
    {"question", &PendingRecord::has_question, &Record::question, Last::question},
    {"explanation", &PendingRecord::has_explanation, &Record::explanation, Last::explanation},
    {"clue", &PendingRecord::has_clue, &Record::clue, Last::clue},
    {"reference", &PendingRecord::has_reference, &Record::reference, Last::reference},
    {"diagram", &PendingRecord::has_diagram, &Record::diagram, Last::none},
    {"exhibit", &PendingRecord::has_exhibit, &Record::exhibit, Last::none},
    {"lab", &PendingRecord::has_lab, &Record::lab, Last::none},
};

}  // namespace

void Reader::start_record(const std::string& value) {
  end_header();
  if (bank_.composed())
    fail("a full exam takes its records through \"include\" lines and holds none of its own");
  if (bank_.categories.empty()) fail("a bank with records needs \"category\" lines");
  // The open record is checked and stored before the number is compared, so expected counts it.
  // After records 1 to 4 are stored, expected is 5 and only "record 5" passes.
  end_record();
  const int expected = static_cast<int>(bank_.records.size()) + 1;
  // Checking the limit first gives the limit message for a 1001st record, instead of number's
  // out-of-range message.
  if (expected > kMaxRecords) fail("more than 1000 records");
  const int n = number(value, 1, kMaxRecords, "the record number");
  if (n != expected)
    fail("record " + value + " follows record " + std::to_string(expected - 1) +
         ": records are numbered 1, 2, 3 ... without gaps");
  // A fresh PendingRecord clears every has_ flag and console line. Its line is kept for the errors
  // reported at the record's end.
  record_.emplace();
  record_->record.line = line_;
}

void Reader::record_field(std::string_view keyword, std::string value) {
  // Precondition: a record is open, since record_ is dereferenced directly.
  PendingRecord& p = *record_;
  for (const TextField& field : kTextFields)
    if (keyword == field.keyword) {
      // once() refuses a second line with the same keyword. The value then replaces the field, and
      // last_ decides what a following "+" extends.
      once(p.*field.given, keyword);
      p.record.*field.text = std::move(value);
      last_ = field.continued;
      return;
    }
  if (keyword == "type") {
    once(p.has_type, keyword);
    p.record.type = type_index(value);
  } else if (keyword == "category") {
    once(p.has_category, keyword);
    // Categories are 1-based and bounded by this bank's own category lines, which is why
    // start_record demands them first.
    p.record.category = number(value, 1, static_cast<int>(bank_.categories.size()), "the category");
  } else if (keyword == "answer" || keyword == "answer*") {
    answer_line(keyword, std::move(value));
  } else if (keyword.starts_with("dnd-")) {
    dnd_line(keyword, std::move(value));
  } else if (keyword == "console" || keyword == "console-explanation" ||
             keyword == "console-clue") {
    console_line(keyword, std::move(value));
  } else {
    fail("unknown record keyword " + in_quotes(keyword) +
         " (known: record type category question answer answer* explanation clue "
         "reference diagram exhibit lab console console-explanation console-clue dnd-item "
         "dnd-target dnd-match dnd-order)");
  }
}

void Reader::answer_line(std::string_view keyword, std::string value) {
  Record& r = record_->record;
  if (r.answers.size() == kMaxAnswers) fail("more than 6 answers");
  if (value.empty()) fail("an empty answer: answers fill their slots without gaps");
  // The bit is set before the push, so its index is the answer's 0-based slot. Correct answers in
  // slots 1 and 3 give 0b1010, which is 10.
  if (keyword == "answer*") r.correct |= static_cast<uint8_t>(1u << r.answers.size());
  r.answers.push_back(std::move(value));
  last_ = Last::answer;
}

void Reader::console_line(std::string_view keyword, std::string value) {
  // record_field routes only the three console keywords here, so the last branch is reached only
  // by "console-clue".
  const ConsoleUse use = keyword == "console"               ? ConsoleUse::both
                         : keyword == "console-explanation" ? ConsoleUse::explanation
                                                            : ConsoleUse::clue;
  record_->console.emplace_back(use, std::move(value));
  last_ = Last::console;
}

void Reader::continue_text(const std::string& value) {
  // Fails outside a record, or when last_ is none, as after diagram, exhibit or lab.
  if (!record_ || last_ == Last::none)
    fail(
        "\"+\" continues a question, answer, explanation, clue, reference or console line "
        "right above it");
  PendingRecord& p = *record_;
  Record& r = p.record;
  // The text is appended as given, with no space or line break added: "exam" continued by "ple"
  // gives "example".
  switch (last_) {
    case Last::question:
      r.question += value;
      break;
    case Last::answer:
      // The continuation goes to the answer that answer_line pushed last.
      r.answers.back() += value;
      break;
    case Last::explanation:
      r.explanation += value;
      break;
    case Last::clue:
      r.clue += value;
      break;
    case Last::reference:
      r.reference += value;
      break;
    case Last::console:
      // The continuation goes to the newest transcript line, which keeps its use.
      p.console.back().second += value;
      break;
    case Last::none:
      break;
  }
}

void Reader::end_record() {
  // Returns at once when no record is open, so start_record can call it before the first record.
  if (!record_) return;
  PendingRecord& p = *record_;
  Record& r = p.record;
  const int at = r.line;
  // The count of stored records plus one equals this record's number, because start_record allows
  // no gaps.
  const std::string name = "record " + std::to_string(bank_.records.size() + 1);
  if (!p.has_type) fail_at(at, name + " has no \"type\" line");
  if (!p.has_category) fail_at(at, name + " has no \"category\" line");
  if (!p.has_question || r.question.empty()) fail_at(at, name + " has no question");
  if (!p.console.empty()) {
    // A transcript produces both the explanation and the clue, so separate ones are refused rather
    // than overwritten.
    if (p.has_explanation || p.has_clue)
      fail_at(at, name +
                      " has console lines and an explanation or clue: the transcript gives "
                      "both");
    r.explanation = transcript_html(p);
    r.clue = transcript_text(p);
  }
  // check_dnd runs after the transcript is built and may set r.exercise.
  check_dnd(r, name);
  // Lengths are checked on the final texts, generated transcripts included. Escaping can make the
  // explanation longer than its lines: each '>' becomes four bytes.
  for (const std::string* s :
       {&r.question, &r.explanation, &r.clue, &r.reference, &r.diagram, &r.exhibit, &r.lab})
    if (s->size() > kMaxFieldBytes) fail_at(at, name + " has a text longer than 65535 bytes");
  for (const std::string& a : r.answers)
    if (a.size() > kMaxFieldBytes) fail_at(at, name + " has an answer longer than 65535 bytes");
  // Moving r out and then resetting record_ closes the record, so the next call finds none open.
  bank_.records.push_back(std::move(r));
  record_.reset();
}

// Lines are only collected here; the exercise as a whole is checked by check_dnd at the record's
// end.
void Reader::dnd_line(std::string_view keyword, std::string value) {
  DndData& d = record_->record.dnd;
  const bool order = keyword == "dnd-order";
  if (!order && keyword != "dnd-item" && keyword != "dnd-target" && keyword != "dnd-match")
    fail("unknown record keyword " + in_quotes(keyword) +
         " (known drag-and-drop lines: dnd-item dnd-target dnd-match dnd-order)");
  if (value.empty()) fail(in_quotes(keyword) + " needs a text");
  // d.line stays 0 until the record's first dnd line. It marks that the exercise has started,
  // keeps its start for later errors, and fixes the mode that later lines must share.
  if (d.line != 0 && d.ordered != order)
    fail("an exercise has either dnd-order lines or items and targets, not both");
  if (d.line == 0) d.line = line_;
  d.ordered = order;
  // Order entries share the item lists. Each plain item gets a -1 solution slot that its match
  // fills, which keeps solution parallel to items.
  if (order || keyword == "dnd-item") {
    if (value.find(" = ") != std::string::npos)
      fail("an item cannot hold \" = \", which parts item and target in a match");
    add_dnd_entry(d.items, d.item_lines, std::move(value), order ? "entry" : "item");
    if (!order) d.solution.push_back(-1);
  } else if (keyword == "dnd-target") {
    add_dnd_entry(d.targets, d.target_lines, std::move(value), "target");
  } else {
    dnd_match(d, value);
  }
}

void Reader::add_dnd_entry(std::vector<std::string>& list, std::vector<int>& lines,
                           std::string value, const char* what) {
  // The duplicate check comes before the limit check, so a repeated 51st entry reports the
  // duplicate.
  if (std::find(list.begin(), list.end(), value) != list.end())
    fail(std::string(what) + " " + in_quotes(value) + " is listed twice");
  if (list.size() == kMaxDndEntries) fail(std::string("more than 50 of its kind: ") + what);
  list.push_back(std::move(value));
  lines.push_back(line_);
}

void Reader::dnd_match(DndData& d, const std::string& value) {
  const size_t eq = value.find(" = ");
  // The split is on the first " = ". Items cannot hold it, but targets can: "a = b = c" gives item
  // "a" and target "b = c".
  if (eq == std::string::npos) fail("a match reads: dnd-match <item> = <target>");
  const std::string item = value.substr(0, eq), target = value.substr(eq + 3);
  const auto i = std::find(d.items.begin(), d.items.end(), item);
  if (i == d.items.end())
    fail("unknown item " + in_quotes(item) + ": name it on a dnd-item line before its match");
  const auto t = std::find(d.targets.begin(), d.targets.end(), target);
  if (t == d.targets.end())
    fail("unknown target " + in_quotes(target) + ": name it on a dnd-target line before its match");
  // The slot shares the item's index, and -1 means unplaced. A second match for the same item
  // fails, yet one target may receive several items.
  int& placed = d.solution[static_cast<size_t>(i - d.items.begin())];
  if (placed >= 0) fail("item " + in_quotes(item) + " is placed twice");
  placed = static_cast<int>(t - d.targets.begin());
}

void Reader::check_dnd(Record& r, const std::string& name) {
  const DndData& d = r.dnd;
  // A diagram of "xxxdnd" marks a drag-and-drop task; any other record must carry no dnd lines.
  if (r.diagram != "xxxdnd") {
    if (d.line != 0)
      fail_at(d.line, name +
                          " has drag-and-drop lines but is no drag-and-drop task "
                          "(diagram xxxdnd)");
    return;
  }
  // The one answer must be 1 to 4 digits without a leading zero, so 1 to 9999. "0" and "07" fail,
  // "12" passes, and stoi then always parses it.
  const bool number = r.answers.size() == 1 && r.answers[0].size() <= 4 &&
                      r.answers[0].find_first_not_of("0123456789") == std::string::npos &&
                      r.answers[0] != "0" && r.answers[0][0] != '0';
  if (!number)
    fail_at(r.line, name + " is a drag-and-drop task: its one answer is its exercise number");
  r.exercise = std::stoi(r.answers[0]);
  // exercises_ spans the whole file, so exercise numbers are unique across its records, and the
  // message names the first record that holds one.
  if (const auto [it, added] = exercises_.emplace(r.exercise, name); !added)
    fail_at(r.line, name + " has exercise " + r.answers[0] + ", as " + it->second + " has");
  if (d.line == 0)
    fail_at(r.line, name +
                        " is a drag-and-drop task without its exercise: add dnd-item, "
                        "dnd-target and dnd-match lines, or dnd-order lines");
  if (d.items.size() < 2)
    fail_at(d.line, name + ": an exercise needs at least two items or entries");
  // An ordering exercise needs only its entries. An item-and-target exercise also needs every item
  // matched and every target used at least once.
  if (d.ordered) return;
  if (d.targets.size() < 2) fail_at(d.line, name + ": an exercise needs at least two targets");
  for (size_t i = 0; i < d.items.size(); ++i)
    if (d.solution[i] < 0)
      fail_at(d.item_lines[i], "item " + in_quotes(d.items[i]) + " has no dnd-match line");
  for (size_t t = 0; t < d.targets.size(); ++t)
    if (std::find(d.solution.begin(), d.solution.end(), static_cast<int>(t)) == d.solution.end())
      fail_at(d.target_lines[t], "target " + in_quotes(d.targets[t]) + " receives no item");
}

}  // namespace bankgen
