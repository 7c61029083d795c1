/*
 * Answers every question about an exercise task's kind by a lookup in one four-row table, and
 * builds the command lines of the task programs. Each lookup compares a single field of the rows
 * exactly and returns the first matching row or nullptr. Each row holds member pointers to the
 * test window's hand-over, launch and verdict steps, so a caller reaches a kind's steps through
 * the row alone.
 */
#include "testrun/exercises.hpp"

#include <algorithm>
#include <array>

#include "platform/vbtext.hpp"
#include "testrun/quest.hpp"

namespace pv {

// The table of kinds: marker, widget kind, launch button, the line under the question, and
// the test window's hand-over, launch and verdict. It names the window's own steps, so the
// window makes it its friend.
struct ExerciseKinds {
  static constexpr std::string_view kSimulatorInstruction = "Complete the Task Using the Simulator";
  static constexpr std::array<ExerciseKind, 4> kRows = {{
      {"xxxdnd", "Drag_Drop", quest::kLaunchDragAndDrop, "Click the Next button when finished",
       &quest::hand_over_drag_and_drop, &quest::launch_dnd, &quest::drag_and_drop_verdict},
      {"xxxmssim", "MS_Sim", quest::kLaunchSimulator, kSimulatorInstruction,
       &quest::hand_over_dialog_task, &quest::launch_MSsim, &quest::dialog_verdict},
      {"xxxmssim2", "MS_Sim2", quest::kLaunchSimulator, kSimulatorInstruction,
       &quest::hand_over_dialog_task, &quest::launch_MSsim2, &quest::dialog_verdict},
      {"xxsim", "Sim", quest::kLaunchSimulator, kSimulatorInstruction,
       &quest::hand_over_router_simulator, &quest::launch_router_simulator,
       &quest::simulator_verdict},
  }};
};

namespace {

// `field` is a pointer to a string_view member, so one search serves both the marker and the
// widget kind. The rows are searched in table order.
template <class Field>
const ExerciseKind* kind_where(Field field, std::string_view value) {
  const auto& rows = ExerciseKinds::kRows;
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const ExerciseKind& kind) { return kind.*field == value; });
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace

const ExerciseKind* exercise_kind(std::string_view marker) {
  return kind_where(&ExerciseKind::marker, marker);
}

const ExerciseKind* exercise_kind_shown(std::string_view widget_kind) {
  return kind_where(&ExerciseKind::widget_kind, widget_kind);
}

bool is_task_marker(std::string_view name) {
  return exercise_kind(name) != nullptr;
}

// The text keeps the program part's trailing blanks as the separator, while argv[0] drops them.
// For example, folder "X/" and "pbDragnDrop.exe  " give the text "X/pbDragnDrop.exe  " followed by
// the argument, and argv[0] "X/pbDragnDrop.exe".
ExerciseCommand exercise_command(const std::string& folder, const std::string& program_part,
                                 const std::string& argument) {
  const std::string program = rtrim(program_part);
  return {folder + program_part + argument, {folder + program, argument}};
}

// Only the ends of the joined text are trimmed; blanks inside it stay.
std::string exercise_argument(const std::string& product_id, const std::string& number) {
  return trim(product_id + "Q" + number);
}

}  // namespace pv
