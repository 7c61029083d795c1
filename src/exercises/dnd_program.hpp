// The drag-and-drop program: the engine's binary started by the launcher pbDragnDrop.exe
// with the argument "<product>Q<n>". It shows that exercise in a page of its own and, at
// Done, grades the learner's placement and writes the result the engine grades.
#pragma once

#include <string>
#include <vector>

#include "banks/bank_table.hpp"
#include "exercises/exercise_program.hpp"
#include "platform/filesystem.hpp"

namespace pv::exercises {

class DndProgram : public ExerciseProgram {
 public:
  // `argument` as the engine passes it ("46000Q7").
  DndProgram(std::string argument, FileSystem& files);

  // The state adds, for an exercise, "exercise", "instruction", "kind" ("match" or
  // "order"), "items", "targets" and "placement", the board as the learner left it (per
  // item, the target's index or -1; for an order exercise the items' indices in order),
  // so a reloaded page shows it. The page sends {"type": "place" | "done" | "close",
  // "placement": [...]} as the board changes, at Done and as the tab closes (Done and
  // closing may leave the placement out); a placement off the board is refused. Done
  // with every item still in the tray saves nothing; a list may be handed in as it
  // opened. Closing the tab writes the work as the program's end does.

 private:
  bool valid(std::string_view type, const nlohmann::json& event) const override;
  void act(std::string_view type, const nlohmann::json& event) override;
  std::string result_ini() const override;
  // A match board with every item still in the tray holds none.
  bool has_work() const override;

  const banks::DndExercise* exercise_ = nullptr;
  std::vector<int> untouched_;  // the placement the board starts with
  std::vector<int> placement_;  // the placement as the learner left it
};

// The exercise with its question text: nullptr and a message for the learner when the
// argument names none.
const banks::DndExercise* exercise_named(const std::string& argument, std::string& question,
                                         std::string& message);

}  // namespace pv::exercises
