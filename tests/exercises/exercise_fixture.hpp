// The folders an exercise program runs in, as the engine leaves them: a current folder
// (where a simulator task was written) and a program folder, each writable unless a
// test says otherwise.
#pragma once

#include <string>

#include "banks/bank_table.hpp"
#include "catalogue/catalogue.hpp"
#include "exercises/dnd.hpp"
#include "support/fake_services.hpp"
#include "support/temp_folder.hpp"

namespace pv::testing {

struct ExerciseFolders {
  TempFolder current, program;
  FakeFileSystem files{current.path(), program.path()};
  bool written() const { return current.exists("out.ini") || program.exists("out.ini"); }
};

inline constexpr const char* kSimTask =
    "<p>Name the switch Access1.</p>Click Launch Simulator to start the simulator.\r\n";
inline constexpr const char* kSimModel =
    "Switch>enable\r\nSwitch#configure terminal\r\nSwitch(config)#hostname Access1\r\n";

// A simulator task presented: the task and its transcript in the current folder.
struct SimTask : ExerciseFolders {
  explicit SimTask(const char* task = kSimTask, const char* model = kSimModel) {
    if (task != nullptr) current.write("sim.txt", task);
    if (model != nullptr) current.write("sim_showme.txt", model);
  }
};

// The first drag-and-drop exercise of the first product that has one, and its argument.
inline const banks::DndExercise* first_exercise(std::string& argument) {
  for (const std::string& code : product_codes())
    for (int n = 1; n <= 300; ++n)
      if (const auto* e = exercises::find_exercise(code, n)) {
        argument = code + "Q" + std::to_string(n);
        return e;
      }
  return nullptr;
}

}  // namespace pv::testing
