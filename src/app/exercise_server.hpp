// Serving an exercise program (the drag-and-drop program, the router simulator): its page
// through the engine's server, with its secret, security gate and launch page, until the
// tab has fallen silent, the learner has done nothing for long or the program is told to
// end (SIGTERM, SIGINT, SIGHUP); then the program writes out what it holds.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "exercises/exercise_program.hpp"

namespace pv {

// The page holds a poll open while its tab lives: this long without one, it is gone.
inline constexpr std::chrono::seconds kExerciseSilence{20};
// A browser that never opened the page gives the program up after this long.
inline constexpr std::chrono::minutes kExerciseFirstContact{2};
// This long without a learner's event, the program ends.
inline constexpr std::chrono::minutes kExerciseIdle{30};
// How often the program looks whether its tab still listens and its task is still on
// screen.
inline constexpr std::chrono::seconds kExerciseLook{1};

struct ExerciseServing {
  int port = 0;                // 0: any free loopback port
  std::string current_folder;  // the folders the server may serve files from
  std::string program_folder;
  const char* index = "";  // the program's page
  // Called with the page's address once the server runs, to open it.
  std::function<void(const std::string& url)> open;
};

// Serves the program until its end; the exit code.
int serve_exercise(const ExerciseServing& serving, exercises::ExerciseProgram& program);

}  // namespace pv
