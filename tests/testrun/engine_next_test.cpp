// The engine's own Next, one for each line read, for the browser suite: it takes turns with
// the running program's Next, so the two are counted at one pace and in one state of the
// machine. Run by the browser suite, not by the unit tests.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "setup/pick_a_quiz.hpp"
#include "support/test_program.hpp"
#include "testrun/quest.hpp"

namespace pv::testing {
namespace {

TEST(EngineNext, DISABLED_OnePerLine) {
  auto app = program_on_setup(true);
  app->click(app->forms().get<pick_a_quiz>().Command1);
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    quest* w = app->loaded<quest>();
    ASSERT_NE(w, nullptr) << "a Next asked after the test's last question";
    app->click(w->cmd_buttons[quest::kNext]);
    std::cout << "question " << app->g().question_counter << std::endl;
  }
}

}  // namespace
}  // namespace pv::testing
