// What both exercise programs do with their page's events: a list holding one event they
// cannot take is refused whole and changes nothing; an untouched tab saves nothing;
// nothing is acted on once saved or ended; a save that failed, or found later work of
// another tab, leaves the tab usable and is tried again.
#include "exercises/exercise_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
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
  json other;      // a change unlike `good` that saves nothing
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
       done_event(std::vector<int>(e->items.size(), exercises::kUnplaced))[0],
       place_event(wrong_placement(*e))[0]},
      {"simulator",
       [](ExerciseFolders& f) {
         f.current.write("sim.txt", kSimTask);
         return std::make_unique<exercises::SimProgram>("", f.files);
       },
       sim_event("line", "enable")[0], sim_event("done")[0], sim_event("line", "show clock")[0]},
  };
}

const json kDone = {{"type", "done"}}, kClose = {{"type", "close"}};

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
// saved or ended, nothing more is taken; the end says what became of the work.
TEST(ExercisePrograms, SaveNothingUntouchedAndActOnNothingOnceSavedOrEnded) {
  for (const Role& role : roles()) {
    ExerciseFolders f;
    const auto program = role.make(f);
    program->handle(json::array({role.untouched, kClose}));
    EXPECT_EQ(program->state()["status"], "ready") << role.name;
    EXPECT_FALSE(f.written()) << role.name;
    program->handle(json::array({role.good}));
    if (!program->saved()) program->handle(json::array({kDone}));
    ASSERT_TRUE(program->saved()) << role.name;
    const json saved = program->state();
    program->handle(json::array({role.good}));
    EXPECT_EQ(program->state(), saved) << role.name;
    program->finish();
    EXPECT_EQ(program->state()["status"], "ended") << role.name;
    ExerciseFolders idle;
    const auto left = role.make(idle);
    left->finish();
    left->handle(json::array({role.good, kDone}));
    EXPECT_EQ(left->state()["status"], "ended");
    EXPECT_EQ(left->state()["message"],
              "The program has ended. Nothing was changed here, so nothing is saved.");
    EXPECT_FALSE(idle.written()) << role.name;
  }
}

// A save that cannot be written (a folder where each result would go) is tried again by
// Done, closing the tab or the program's end (null) once the folders are mended.
TEST(ExercisePrograms, AFailedSaveIsTriedAgainByDoneClosingAndTheEnd) {
  for (const Role& role : roles())
    for (const json& retry : {kDone, kClose, json()}) {
      ExerciseFolders f;
      for (const TempFolder* folder : {&f.program, &f.current})
        std::filesystem::create_directory(*folder / "out.ini");
      const auto program = role.make(f);
      program->handle(json::array({role.good, kDone}));
      EXPECT_EQ(program->state()["status"], "unsaved") << role.name;
      program->handle(json::array({role.other}));  // the tab takes the learner's work
      for (const TempFolder* folder : {&f.program, &f.current})
        std::filesystem::remove(*folder / "out.ini");
      retry.is_null() ? program->finish() : program->handle(json::array({retry}));
      EXPECT_TRUE(program->saved()) << role.name << retry;
      EXPECT_TRUE(std::filesystem::is_regular_file(f.program / "out.ini")) << role.name << retry;
    }
}

// Of two tabs of one task the one changed last stands; the other says so, stays usable,
// and its next change makes it the one used last.
TEST(ExercisePrograms, AfterLaterWorkInAnotherTabTheNextChangeHereCounts) {
  for (const Role& role : roles()) {
    ExerciseFolders f;
    const auto here = role.make(f), there = role.make(f);
    here->handle(json::array({role.other}));
    next_millisecond();
    there->handle(json::array({role.good, kDone}));
    const std::string theirs = f.program.read("out.ini");
    here->handle(json::array({kDone, kDone}));
    EXPECT_TRUE(here->state()["message"].get<std::string>().ends_with(
        " stands and this one is not saved. Change it here and click Done to save this one "
        "instead."));
    EXPECT_EQ(f.program.read("out.ini"), theirs) << role.name;
    next_millisecond();
    here->handle(json::array({role.good, kDone}));
    EXPECT_EQ(here->state()["status"], "saved") << role.name;
    EXPECT_NE(f.program.read("out.ini"), theirs) << role.name;
  }
}

}  // namespace
}  // namespace pv::testing
