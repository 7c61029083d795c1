// The drag-and-drop program driven through its request side, as its page drives it.
#include "exercises/dnd_program.hpp"

#include <gtest/gtest.h>

#include "exercises/dnd.hpp"
#include "exercises/exercise_fixture.hpp"
#include "support/exercise_events.hpp"

namespace pv::testing {
namespace {

using exercises::DndProgram;
using exercises::exercise_named;

// Three cases: a right answer and a wrong one saved in the program folder, and a right answer that
// falls back to the current folder when the program folder refuses writes.
TEST(DndProgram, GradesDoneOnceAndWritesTheResultWhereItCan) {
  std::string argument;
  const banks::DndExercise* e = first_exercise(argument);
  ASSERT_NE(e, nullptr);
  struct Case {
    bool right;
    bool program_read_only;
    const char* in;  // "program", "current" or "" for nowhere
  };
  for (const Case c :
       {Case{true, false, "program"}, Case{false, false, "program"}, Case{true, true, "current"}}) {
    ExerciseFolders f;
    if (c.program_read_only) f.files.deny_writes_in(f.program.path());
    DndProgram p(argument, f.files);
    // Before any event the board is ready, with an instruction and one entry per item of the
    // exercise.
    EXPECT_EQ(p.state()["status"], "ready");
    EXPECT_FALSE(p.state()["instruction"].get<std::string>().empty());
    EXPECT_EQ(p.state()["items"].size(), e->items.size());
    const std::vector<int> placement = c.right ? solution_of(*e) : wrong_placement(*e);
    p.handle(done_event(placement));
    // A single Done saves at once.
    EXPECT_TRUE(p.saved());
    EXPECT_EQ(p.state()["message"], "Your answer is saved. Return to the test and click Next.");
    // The folder the case expects the file in.
    const TempFolder& where = std::string(c.in) == "program" ? f.program : f.current;
    // The token section first, where a reader finds it at once.
    EXPECT_TRUE(where.read("out.ini").starts_with("[exercise]\r\nused="));
    // The file ends with the Answer section, whose result tells whether the placement was right.
    EXPECT_TRUE(where.read("out.ini").ends_with(std::string("\r\n[Answer]\r\nresult=") +
                                                (c.right ? "Success" : "Failure") + "\r\n"));
    // Only one folder ever receives the file.
    EXPECT_FALSE((&where == &f.program ? f.current : f.program).exists("out.ini"));
    p.handle(done_event(solution_of(*e)));  // a second Done changes nothing
    // After the ignored second Done, the wrong-answer file still holds no Success.
    EXPECT_EQ(where.read("out.ini").find("Success") != std::string::npos, c.right);
  }
}

// A match board emptied again holds nothing to save; a list holds each item once.
TEST(DndProgram, AnEmptiedBoardHoldsNothingAndAListEachItemOnce) {
  std::string argument;
  const banks::DndExercise& match = *first_exercise(argument);
  ExerciseFolders f;
  // A second program, started on another argument, is used below as a list.
  DndProgram p(argument, f.files), list("46000Q6", f.files);
  p.handle(place_event(wrong_placement(match)));
  // Every item is moved back to kUnplaced, emptying the board.
  p.handle(place_event(std::vector<int>(match.items.size(), exercises::kUnplaced)));
  // Ending the program with an empty board writes no file.
  p.finish();
  EXPECT_FALSE(f.written());
  nlohmann::json twice = list.state()["placement"];
  twice[1] = twice[0];
  // Item 0 placed in two slots of the list is refused.
  EXPECT_THROW(list.handle(place_event(twice)), std::invalid_argument);
}

// Every exercise's page shows its instruction without the sentence that sends the learner
// to the test window's launch button, in each of the banks' wordings.
TEST(DndProgram, InstructionsLeaveOutTheTestWindowsLaunchButton) {
  int shown = 0;
  for (const std::string& code : product_codes())
    for (int n = 1; n <= 300; ++n) {
      std::string question, message;
      if (exercise_named(code + "Q" + std::to_string(n), question, message) == nullptr) continue;
      ++shown;
      EXPECT_EQ(question.find("Launch Drag and Drop"), std::string::npos) << question;
      ASSERT_FALSE(question.empty()) << code << "Q" << n;
      // Each instruction ends in a full stop, question mark or colon.
      EXPECT_NE(std::string(".?:").find(question.back()), std::string::npos) << question;
      // No instruction starts with a blank once the launch sentence is gone.
      EXPECT_NE(question.front(), ' ') << question;
    }
  EXPECT_GE(shown, 186);
  std::string question, message;
  ASSERT_NE(exercise_named("46000Q3", question, message), nullptr);
  // One instruction given whole, as the page shows it.
  EXPECT_EQ(question,
            "Drag each RIP timer (update, invalid, holddown, flush) to what the router does when "
            "that timer runs out.");
}

TEST(DndProgram, BadInputShowsAMessageAndWritesNothing) {
  struct Case {
    const char* argument;
    const char* message;
  };
  // An empty argument, a letter other than Q, a missing number, an unknown product, and a number
  // the product lacks.
  for (const Case c : {
           Case{"",
                "\"\" names no exercise: the program is started with <product>Q<number>, "
                "for example 46000Q7."},
           Case{"46000X7",
                "\"46000X7\" names no exercise: the program is started with "
                "<product>Q<number>, for example 46000Q7."},
           Case{"46000Q",
                "\"46000Q\" names no exercise: the program is started with "
                "<product>Q<number>, for example 46000Q7."},
           Case{"99999Q1", "No product has the code 99999, so exercise 1 cannot be shown."},
           Case{"46000Q9999", "Product 46000 has no drag-and-drop exercise 9999."},
       }) {
    ExerciseFolders f;
    DndProgram p(c.argument, f.files);
    // A bad argument gives an error status and a message naming what was wrong.
    EXPECT_EQ(p.state()["status"], "error") << c.argument;
    EXPECT_EQ(p.state()["message"], c.message);
    EXPECT_THROW(p.handle(done_event({0, 1})), std::invalid_argument);  // there is no board
    // Neither folder receives a file.
    EXPECT_FALSE(f.program.exists("out.ini") || f.current.exists("out.ini"));
  }
  ExerciseFolders f;  // neither folder writable: said so, nothing written
  f.files.deny_writes_in(f.program.path());
  f.files.deny_writes_in(f.current.path());
  std::string argument;
  const banks::DndExercise* e = first_exercise(argument);
  ASSERT_NE(e, nullptr);
  DndProgram p(argument, f.files);
  p.handle(done_event(solution_of(*e)));
  // With both folders refusing writes, Done leaves the status unsaved.
  EXPECT_EQ(p.state()["status"], "unsaved");
  EXPECT_FALSE(f.program.exists("out.ini") || f.current.exists("out.ini"));
  // An unknown event type is refused there too.
  EXPECT_THROW(p.handle(nlohmann::json::array({{{"type", "steal"}}})), std::invalid_argument);
}

// A placement the page cannot make (off the board, of another size, not whole numbers) is
// refused whole: a number cut to an int must not become a right answer.
TEST(DndProgram, APlacementOffTheBoardIsRefused) {
  std::string argument;
  const banks::DndExercise& e = *first_exercise(argument);
  // A matching exercise, so each placement entry is a target index.
  ASSERT_FALSE(e.ordered());
  const std::vector<int> right = solution_of(e);
  // The right answer with only its first entry replaced.
  const auto with_first = [&](nlohmann::json value) {
    nlohmann::json placement = right;
    placement[0] = std::move(value);
    return placement;
  };
  nlohmann::json shorter = right, longer = right;
  // One placement an entry short and one an entry long.
  shorter.erase(shorter.size() - 1);
  longer.push_back(0);
  for (const nlohmann::json& placement :
       {with_first(int64_t{right[0]} + 4294967296), with_first(int64_t{right[0]} - 4294967296),
        with_first(uint64_t{18446744073709551615u}), with_first(1.5), with_first("0"),
        with_first(static_cast<int>(e.targets.size())), with_first(-2), shorter, longer,
        nlohmann::json::object()}) {
    ExerciseFolders f;
    DndProgram p(argument, f.files);
    EXPECT_THROW(p.handle(nlohmann::json::array({{{"type", "done"}, {"placement", placement}}})),
                 std::invalid_argument)
        << placement;
    // After the refusal the board stays ready.
    EXPECT_EQ(p.state()["status"], "ready");
    // No file is written.
    EXPECT_FALSE(f.written());
  }
}

}  // namespace
}  // namespace pv::testing
