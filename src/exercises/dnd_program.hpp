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
  // "order"), "items" and "targets". The page sends {"type": "done", "placement": [...]}
  // (per item, the target's index or -1; for an order exercise the items' indices in
  // order); a placement off the board is refused. A placement that moved nothing is not
  // saved.

 private:
  bool valid(std::string_view type, const nlohmann::json& event) const override;
  void act(std::string_view type, const nlohmann::json& event) override;

  const banks::DndExercise* exercise_ = nullptr;
  std::vector<int> untouched_;  // the placement the board starts with
};

// The exercise with its question text: nullptr and a message for the learner when the
// argument names none.
const banks::DndExercise* exercise_named(const std::string& argument, std::string& question,
                                         std::string& message);

}  // namespace pv::exercises
