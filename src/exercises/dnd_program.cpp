/*
 * Turns the "<product>Q<number>" argument into one drag-and-drop exercise from the product's banks
 * and builds the page state from it: instruction, items in tray order, targets and the starting
 * placement. The base class's handle() runs valid() on every event of a batch before act() applies
 * any of them. act() keeps placement_ and the state's "placement" in step, and marks the work
 * touched only when the board really changes. The base class calls has_work() and result_ini()
 * when it writes the Success or Failure result.
 */
#include "exercises/dnd_program.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "banks/registry.hpp"
#include "catalogue/catalogue.hpp"
#include "exercises/dnd.hpp"
#include "exercises/result_file.hpp"

namespace pv::exercises {
namespace {

// Compares addresses to find which table owns the exercise. An empty list never holds it.
bool within(std::span<const banks::DndExercise> list, const banks::DndExercise* e) {
  return !list.empty() && e >= list.data() && e < list.data() + list.size();
}

// The question text of the record that presents the exercise, from the bank that holds it.
std::string question_of(std::string_view product, const banks::DndExercise* e) {
  const auto text = [e](const banks::BankTable& t) {
    // Records are counted from 1. A record of 0 wraps to the largest size_t, so it fails the bound
    // check and reads as "".
    const size_t at = static_cast<size_t>(e->record) - 1;
    if (at >= t.records.size()) return std::string();
    const banks::RecordRow& row = t.records[at];
    // Only the first length.question characters of the row's text are the question.
    return std::string(row.text, row.length.question);
  };
  // Looks in each bank of the product, first in its own exercises and then in the tables it
  // includes. The first table that holds the pointer gives the text, and none gives "".
  for (std::string_view module : product_banks(product)) {
    const BankModule* bank = find_bank(module);
    if (bank == nullptr || bank->table == nullptr) continue;
    if (within(bank->table->exercises, e)) return text(*bank->table);
    for (const banks::Inclusion& inc : bank->table->inclusions)
      if (inc.source != nullptr && within(inc.source->exercises, e)) return text(*inc.source);
  }
  return {};
}

// Empty text is refused, so "Q7" and "46000Q" name no exercise.
bool all_digits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The items in the order the tray shows them: by their text, never the solution's order.
std::vector<size_t> tray_order(const banks::DndExercise& e) {
  // Indices sorted by item text; the stable sort keeps equal texts in index order.
  std::vector<size_t> order(e.items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&e](size_t a, size_t b) { return e.items[a] < e.items[b]; });
  // When sorting leaves the items in their stored order, the tray shows them reversed. For
  // example, texts {"a","b","c"} give 0,1,2, which becomes 2,1,0.
  if (std::is_sorted(order.begin(), order.end())) std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace

const banks::DndExercise* exercise_named(const std::string& argument, std::string& question,
                                         std::string& message) {
  // The last Q or q splits the argument: "46000Q7" gives product "46000" and number "7". With no
  // Q, both parts are empty and are refused below.
  const size_t q = argument.find_last_of("Qq");
  const std::string product = q == std::string::npos ? "" : argument.substr(0, q);
  const std::string number = q == std::string::npos ? "" : argument.substr(q + 1);
  // At most four digits keeps std::stoi in range; leading zeros are allowed, so "007" reads as 7.
  if (!all_digits(product) || !all_digits(number) || number.size() > 4) {
    message = "\"" + argument +
              "\" names no exercise: the program is started with <product>Q<number>, "
              "for example 46000Q7.";
    return nullptr;
  }
  const std::vector<std::string> codes = product_codes();
  if (std::find(codes.begin(), codes.end(), product) == codes.end()) {
    message =
        "No product has the code " + product + ", so exercise " + number + " cannot be shown.";
    return nullptr;
  }
  const banks::DndExercise* e = find_exercise(product, std::stoi(number));
  if (e == nullptr) {
    message = "Product " + product + " has no drag-and-drop exercise " + number + ".";
    return nullptr;
  }
  // The page shows the question as plain text, without the sentence that points to the test
  // window's launch button.
  question = without_launch_sentences(plain_text(question_of(product, e)), "Launch Drag and Drop");
  return e;
}

// When the argument names no exercise, exercise_ stays nullptr and the state is the error, so
// valid() refuses every event.
DndProgram::DndProgram(std::string argument, FileSystem& files)
    : ExerciseProgram(files, task_name("dnd", argument), "answer") {
  std::string question, message;
  exercise_ = exercise_named(argument, question, message);
  if (exercise_ == nullptr) {
    fail(message);
    return;
  }
  const banks::DndExercise& e = *exercise_;
  state_ = {{"status", "ready"},
            {"message", ""},
            {"exercise", argument},
            {"instruction", question},
            {"kind", e.ordered() ? "order" : "match"}};
  nlohmann::json items = nlohmann::json::array();
  for (size_t i : tray_order(e)) {
    items.push_back({{"id", i}, {"text", std::string(e.items[i])}});
    // For an order exercise, the starting board is the tray order itself.
    if (e.ordered()) untouched_.push_back(static_cast<int>(i));
  }
  // For a match exercise, every item starts unplaced.
  if (!e.ordered()) untouched_.assign(e.items.size(), kUnplaced);
  nlohmann::json targets = nlohmann::json::array();
  for (std::string_view t : e.targets) targets.push_back(std::string(t));
  state_["items"] = std::move(items);
  state_["targets"] = std::move(targets);
  placement_ = untouched_;
  state_["placement"] = placement_;
}

// Refuses unknown types, and every event once there is no exercise.
bool DndProgram::valid(std::string_view type, const nlohmann::json& event) const {
  if ((type != "place" && type != "done" && type != "close") || exercise_ == nullptr) return false;
  const auto placement = event.find("placement");
  // Done and closing may leave the board as the program holds it.
  if (placement == event.end()) return type != "place";
  // A placement needs one entry per item.
  if (!placement->is_array() || placement->size() != exercise_->items.size()) return false;
  // Each entry a target (or the tray) of a match, an item of an order, as the page has them.
  const int64_t lowest = exercise_->ordered() ? 0 : kUnplaced;
  // A match allows kUnplaced up to the last target's index; an order allows 0 up to the last
  // item's index.
  const int64_t highest = static_cast<int64_t>(exercise_->ordered() ? exercise_->items.size()
                                                                    : exercise_->targets.size()) -
                          1;
  std::vector<bool> listed(exercise_->items.size());
  return std::all_of(placement->begin(), placement->end(), [&](const nlohmann::json& p) {
    if (!p.is_number_integer()) return false;
    // An unsigned value above INT64_MAX is clamped so that it fails the range check instead of
    // wrapping to a negative index.
    const int64_t at =
        p.is_number_unsigned() && p.get<uint64_t>() > INT64_MAX ? INT64_MAX : p.get<int64_t>();
    if (at < lowest || at > highest) return false;
    if (!exercise_->ordered()) return true;
    // A list holds each item once, as a reloaded page draws it.
    const bool twice = listed[static_cast<size_t>(at)];
    listed[static_cast<size_t>(at)] = true;
    return !twice;
  });
}

void DndProgram::act(std::string_view type, const nlohmann::json& event) {
  state_["message"] = "";
  std::vector<int> places = placement_;
  // valid() has already checked these entries, so each one fits in an int.
  if (const auto sent = event.find("placement"); sent != event.end())
    places.assign(sent->begin(), sent->end());
  // Resending the same board does not count as a change, so it never marks an untouched tab as
  // used.
  if (places != placement_) {
    placement_ = std::move(places);
    state_["placement"] = placement_;
    touched();
  }
  if (type == "close") {
    save(false);  // the tab may only be reloading: the board stays as it is
  } else if (type == "done") {
    if (!has_work()) {
      state_["message"] = "Place the items first: there is nothing to save yet.";
      return;
    }
    // An order handed in unchanged has work but was never touched, and write() skips work that was
    // never used.
    if (!used()) touched();  // a list handed in as it opened
    save(true);
  }
}

// An order always has work; a match has work once any item has left the tray.
bool DndProgram::has_work() const {
  return exercise_->ordered() || placement_ != untouched_;
}

std::string DndProgram::result_ini() const {
  // is_solution decides the verdict; the result holds only Success or Failure.
  return std::string("[Answer]\r\nresult=") +
         (is_solution(*exercise_, placement_) ? "Success" : "Failure") + "\r\n";
}

}  // namespace pv::exercises
