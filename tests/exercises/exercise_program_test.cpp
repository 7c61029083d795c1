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
  const char* what;  // the work as the messages name it
  std::function<std::unique_ptr<exercises::ExerciseProgram>(ExerciseFolders&)> make;
  json good;                          // an event the program acts on
  json untouched;                     // Done before the learner changed anything
  std::function<json(int n)> change;  // the learner's n-th change, each unlike the last
};

std::vector<Role> roles() {
  static std::string argument;
  const banks::DndExercise* e = first_exercise(argument);
  return {
      {"drag and drop", "answer",
       [](ExerciseFolders& f) {
         return std::make_unique<exercises::DndProgram>(argument, f.files);
       },
       done_event(solution_of(*e))[0],
       done_event(std::vector<int>(e->items.size(), exercises::kUnplaced))[0],
       [e](int n) {
         return json{{"type", "place"},
                     {"placement", n % 2 == 0 ? solution_of(*e) : wrong_placement(*e)}};
       }},
      {"simulator", "work",
       [](ExerciseFolders& f) {
         f.current.write("sim.txt", kSimTask);
         return std::make_unique<exercises::SimProgram>("", f.files);
       },
       sim_event("line", "enable")[0], sim_event("done")[0],
       [](int n) { return sim_event("line", "show version " + std::to_string(n))[0]; }},
  };
}

const json kDone = {{"type", "done"}}, kClose = {{"type", "close"}};

// Waits for the clock's next millisecond, so the next change is later than the last.
void tick() {
  for (const int64_t now = exercises::now_ms(); exercises::now_ms() == now;) {
  }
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
// saved, nothing more is taken. The program's end says what became of the work, and
// after it nothing is taken either.
TEST(ExercisePrograms, SaveNothingUntouchedAndActOnNothingOnceSavedOrEnded) {
  for (const Role& role : roles()) {
    ExerciseFolders f;
    const auto program = role.make(f);
    program->handle(json::array({role.untouched}));
    EXPECT_EQ(program->state()["status"], "ready") << role.name;
    EXPECT_FALSE(f.written()) << role.name;
    program->handle(json::array({kClose}));
    EXPECT_FALSE(f.written()) << role.name;
    program->handle(json::array({role.good}));
    if (!program->saved()) program->handle(json::array({kDone}));
    ASSERT_TRUE(program->saved()) << role.name;
    const json saved = program->state();
    program->handle(json::array({role.good}));
    EXPECT_EQ(program->state(), saved) << role.name;
    program->finish();
    EXPECT_EQ(program->state()["status"], "ended");
    EXPECT_EQ(program->state()["message"], "The program has ended. Your " + std::string(role.what) +
                                               " is saved. Return to the test and click Next.");

    ExerciseFolders idle;
    const auto left = role.make(idle);
    left->finish();
    const json ended = left->state();
    EXPECT_EQ(ended["status"], "ended");
    EXPECT_EQ(ended["message"],
              "The program has ended. Nothing was changed here, so nothing is saved.");
    left->handle(json::array({role.change(0), kDone}));
    left->finish();
    EXPECT_EQ(left->state(), ended) << role.name;
    EXPECT_FALSE(idle.written()) << role.name;
  }
}

// A save that cannot be written (a folder where each result would go) leaves the tab
// usable; once the folders are mended, Done, closing the tab or the program's end writes
// the work. An end that still cannot write says so.
TEST(ExercisePrograms, AFailedSaveIsTriedAgainByDoneClosingAndTheEnd) {
  struct Case {
    const char* retry;  // "done", "close" or "end"
    bool mended;
    const char* status;
    const char* message;  // after "Your <what>"
  };
  for (const Role& role : roles())
    for (const Case c :
         {Case{"done", true, "saved", " is saved. Return to the test and click Next."},
          Case{"close", true, "ready", ""},
          Case{"end", true, "ended", " is saved. Return to the test and click Next."},
          Case{"end", false, "ended", " could not be saved ("}}) {
      const std::string at = std::string(role.name) + ", " + c.retry;
      ExerciseFolders f;
      for (const TempFolder* folder : {&f.program, &f.current})
        std::filesystem::create_directory(*folder / "out.ini");
      const auto program = role.make(f);
      program->handle(json::array({role.change(0), kDone}));
      const std::string your = "Your " + std::string(role.what);
      EXPECT_EQ(program->state()["status"], "unsaved") << at;
      const std::string failed = program->state()["message"];
      EXPECT_TRUE(failed.starts_with(your + " could not be saved (")) << failed;
      EXPECT_TRUE(
          failed.ends_with("): neither the program folder nor the current folder can be "
                           "written. Click Done to try again."))
          << failed;
      const json before = program->state();
      program->handle(json::array({role.change(1)}));
      EXPECT_NE(program->state(), before) << at << ": the tab takes the learner's work";
      if (c.mended)
        for (const TempFolder* folder : {&f.program, &f.current})
          std::filesystem::remove(*folder / "out.ini");
      if (std::string(c.retry) == "end")
        program->finish();
      else
        program->handle(json::array({std::string(c.retry) == "done" ? kDone : kClose}));
      EXPECT_EQ(program->state()["status"], c.status) << at;
      const std::string message = program->state()["message"];
      const std::string said = c.message[0] == 0 ? "" : your + c.message;
      const std::string ended = std::string(c.retry) == "end" ? "The program has ended. " : "";
      EXPECT_TRUE(message.starts_with(ended + said)) << at << ": " << message;
      EXPECT_EQ(program->saved(), c.mended) << at;
      EXPECT_EQ(
          f.program.exists("out.ini") && !std::filesystem::is_directory(f.program / "out.ini"),
          c.mended)
          << at;
    }
}

// Of two tabs of one task the one changed last stands; the other says so, stays usable,
// and its next change makes it the one used last.
TEST(ExercisePrograms, AfterLaterWorkInAnotherTabTheNextChangeHereCounts) {
  for (const Role& role : roles()) {
    ExerciseFolders f;
    const auto here = role.make(f), there = role.make(f);
    here->handle(json::array({role.change(0)}));
    tick();
    there->handle(json::array({role.change(1), kDone}));
    ASSERT_TRUE(there->saved()) << role.name;
    const std::string theirs = f.program.read("out.ini");
    for (int tries = 0; tries < 2; ++tries) {
      here->handle(json::array({kDone}));
      EXPECT_EQ(here->state()["status"], "unsaved") << role.name;
      EXPECT_EQ(here->state()["message"],
                "This task is open in another tab too, where it was changed later: that " +
                    std::string(role.what) +
                    " stands and this one is not saved. Change it here and click Done to save "
                    "this one instead.");
      EXPECT_EQ(f.program.read("out.ini"), theirs) << role.name;
    }
    tick();
    here->handle(json::array({role.change(1), kDone}));
    EXPECT_EQ(here->state()["status"], "saved") << role.name;
    EXPECT_NE(f.program.read("out.ini"), theirs) << role.name;
  }
}

}  // namespace
}  // namespace pv::testing
