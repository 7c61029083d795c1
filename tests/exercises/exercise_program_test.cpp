// What both exercise programs do with their page's events: a list holding one event they
// cannot take is refused whole and changes nothing; an untouched tab saves nothing;
// nothing is acted on once saved.
#include "exercises/exercise_program.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "exercises/dnd_program.hpp"
#include "exercises/exercise_fixture.hpp"
#include "exercises/sim_program.hpp"
#include "support/exercise_events.hpp"

namespace pv::testing {
namespace {

using nlohmann::json;

struct Role {
  const char* name;
  std::function<std::unique_ptr<exercises::ExerciseProgram>(ExerciseFolders&)> make;
  json good;       // an event the program acts on
  json untouched;  // Done before the learner changed anything
};

std::vector<Role> roles() {
  static std::string argument;
  const banks::DndExercise* e = first_exercise(argument);
  return {
      {"drag and drop",
       [](ExerciseFolders& f) {
         return std::make_unique<exercises::DndProgram>(argument, f.files);
       },
       done_event(solution_of(*e))[0],
       done_event(std::vector<int>(e->items.size(), exercises::kUnplaced))[0]},
      {"simulator",
       [](ExerciseFolders& f) {
         f.current.write("sim.txt", kSimTask);
         return std::make_unique<exercises::SimProgram>("", f.files);
       },
       sim_event("line", "enable")[0], sim_event("done")[0]},
  };
}

TEST(ExercisePrograms, RefuseAListWithAnEventTheyCannotTakeAndChangeNothing) {
  for (const Role& role : roles()) {
    for (const json& bad : {json(5), json::object(), json{{"type", 7}}, json{{"type", nullptr}},
                            json{{"type", "alive"}}, json{{"type", json::array({"done"})}},
                            json{{"type", "format"}}, json{{"text", "enable"}}}) {
      ExerciseFolders f;
      const auto program = role.make(f);
      const json before = program->state();
      EXPECT_THROW(program->handle(json::array({role.good, bad})), std::invalid_argument)
          << role.name << ": " << bad;
      EXPECT_EQ(program->state(), before) << role.name << ": " << bad;
      EXPECT_FALSE(f.written());
    }
  }
}

// A tab left untouched saves nothing, so it cannot answer over one that was used; once
// saved, nothing more is taken.
TEST(ExercisePrograms, SaveNothingUntouchedAndActOnNothingOnceSaved) {
  for (const Role& role : roles()) {
    ExerciseFolders f;
    const auto program = role.make(f);
    program->handle(json::array({role.untouched}));
    EXPECT_EQ(program->state()["status"], "ready") << role.name;
    EXPECT_FALSE(f.written()) << role.name;
    program->finish();
    EXPECT_FALSE(f.written()) << role.name;
    program->handle(json::array({role.good}));
    if (!program->saved()) program->handle(json::array({{{"type", "done"}}}));
    ASSERT_TRUE(program->saved()) << role.name;
    const json saved = program->state();
    program->handle(json::array({role.good}));
    EXPECT_EQ(program->state(), saved) << role.name;
  }
}

}  // namespace
}  // namespace pv::testing
