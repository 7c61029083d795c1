// An exercise task from its launch button to its grade: the test window hands the task over
// and starts the exercise program, the program (run here in-process, as the launcher's argv
// starts it) takes the learner's work and writes the result, and Next grades it (a
// drag-and-drop result is then removed, a simulator's when the task is shown again).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "exercises/dnd_program.hpp"
#include "exercises/sim_program.hpp"
#include "platform/vbtext.hpp"
#include "support/exercise_events.hpp"
#include "testrun/test_run_fixture.hpp"

namespace pv::testing {
namespace {

using exercises::DndProgram;
using exercises::ExerciseProgram;
using exercises::SimProgram;

// The mixed bank, its drag-and-drop record presenting the RIP timers exercise (46000Q3),
// its router-simulator record a switch task.
void bank_with_rip_timers(Shared& g) {
  load_mixed_bank(g);
  g.questions[4].Answer[1] = "3";
  make_switch_task(g.questions[5]);
}

// The two kinds of task the test window hands over, each solved as a learner does.
struct ExerciseTask {
  const char* widget_kind;
  int position;         // in the test
  int button;           // its launch button
  const char* command;  // the program's file and its argument, naming the task
  std::unique_ptr<ExerciseProgram> (*start)(const std::string& argument, FileSystem& files);
  nlohmann::json (*work)(bool right);  // the learner's work and Done, right or not
};

template <class Program>
std::unique_ptr<ExerciseProgram> start_program(const std::string& argument, FileSystem& files) {
  return std::make_unique<Program>(argument, files);
}

nlohmann::json placed(bool right) {
  const banks::DndExercise& e = *exercises::find_exercise("46000", 3);
  return done_event(right ? solution_of(e) : wrong_placement(e));
}

// The switch task's commands typed, with the right VLAN or another; Done after them.
nlohmann::json typed_config(bool right) {
  return typed({"en", "conf t", "hostname Access1", "int fa0/5",
                right ? "sw acc vlan 10" : "sw acc vlan 20"});
}
nlohmann::json configured(bool right) {
  nlohmann::json events = typed_config(right);
  events.push_back(sim_event("done")[0]);
  return events;
}

constexpr ExerciseTask kDragAndDrop{
    "Drag_Drop", 4, quest::kLaunchDragAndDrop, "pbDragnDrop.exe 46000Q3", start_program<DndProgram>,
    placed};
constexpr ExerciseTask kSimulator{
    "Sim", 5, quest::kLaunchSimulator, "testsim.exe 3550", start_program<SimProgram>, configured};

// The commands of a transcript: each line after its prompt.
std::vector<std::string> commands_of(const std::string& transcript) {
  std::vector<std::string> out;
  for (size_t from = 0; from < transcript.size();) {
    const size_t end = std::min(transcript.find('\n', from), transcript.size());
    const std::string line = transcript.substr(from, end - from);
    const size_t prompt = line.find_first_of(">#");
    if (prompt != std::string::npos) out.push_back(line.substr(prompt + 1));
    from = end + 1;
  }
  for (std::string& c : out) std::erase(c, '\r');
  return out;
}

// The score panel's caption for `right` of `graded`.
std::string score_of(int right, int graded) {
  return str(int64_t{right}) + "/" + str(int64_t{graded});
}

class ExerciseLaunch : public TestRun {
 protected:
  void before_start() override {
    TestRun::before_start();
    app->use_banks({{"PB_GUDAR_pelma", bank_with_rip_timers}});
  }

  // Presses the launch button, checks the command line the shell was given, and runs the
  // program it names as the learner does: typing the model's commands (or with another
  // VLAN) and Done.
  void launch_and_type(bool right) {
    const auto program = launch(kSimulator);
    ASSERT_EQ(program->state()["status"], "ready") << program->state()["message"];
    EXPECT_EQ(program->state()["task"], "Name the switch Access1 and put port fa0/5 in VLAN 10.");
    std::vector<std::string> commands = commands_of(app->current.read("sim_showme.txt"));
    ASSERT_EQ(commands.size(), 5u);
    if (!right) commands.back() = "switchport access vlan 20";
    program->handle(typed(commands));
    EXPECT_EQ(program->state()["prompt"], "Access1(config-if)#");
    program->handle(sim_event("done"));
    EXPECT_TRUE(program->saved()) << program->state()["message"];
  }

  bool result_left() {
    return app->current.exists("out.ini") || app->program_folder.exists("out.ini");
  }
  // Presses the task's launch button, checks the command line the shell was given, and
  // starts the program it names as the launcher does, the learner not yet at work in its tab.
  std::unique_ptr<ExerciseProgram> launch(const ExerciseTask& task = kDragAndDrop) {
    const size_t started = app->shell->started.size();
    press(window().cmd_buttons[task.button]);
    EXPECT_EQ(app->shell->started.size(), started + 1);
    const std::vector<std::string> argv = app->shell->started.at(started);  // throws if none
    EXPECT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv.at(0) + " " + argv.at(1), app->program_folder.path() + task.command);
    return task.start(argv[1], *app->files);
  }
  // The task on screen launched, solved (rightly or not) and saved with Done.
  void solve(const ExerciseTask& task, bool right) {
    ASSERT_EQ(g().widget_kind, task.widget_kind);
    const auto program = launch(task);
    program->handle(task.work(right));
    EXPECT_TRUE(program->saved()) << task.widget_kind << program->state()["message"];
  }
  // From the first question to the task, the questions before it left unanswered.
  void go_to(const ExerciseTask& task) {
    while (g().question_counter < task.position) next();
    ASSERT_EQ(g().widget_kind, task.widget_kind);
  }
};

TEST_F(ExerciseLaunch, TheProgramsResultIsGradedAtNextWhereverItWasWritten) {
  quest& w = start_test();
  for (int i = 0; i < 3; ++i) next();  // records 1 to 3 left unanswered: wrong
  ASSERT_EQ(g().widget_kind, "Drag_Drop");
  EXPECT_EQ(w.cmd_buttons[quest::kLaunchDragAndDrop].caption, "Launch Drag and Drop");
  ASSERT_TRUE(w.cmd_buttons[quest::kLaunchDragAndDrop].visible);

  solve(kDragAndDrop, true);
  EXPECT_TRUE(app->program_folder.exists("out.ini"));
  next();
  EXPECT_EQ(w.score.caption, " 1/ 4");
  EXPECT_FALSE(result_left());

  back();  // a Failure grades the same task wrong
  ASSERT_EQ(g().widget_kind, "Drag_Drop");
  solve(kDragAndDrop, false);
  EXPECT_TRUE(app->program_folder.read("out.ini").ends_with("\r\n[Answer]\r\nresult=Failure\r\n"));
  next();
  EXPECT_EQ(w.score.caption, " 0/ 4");
  EXPECT_FALSE(result_left());

  // An installed program folder cannot be written: the result goes to the current folder,
  // where the engine reads it.
  back();
  app->files->deny_writes_in(app->program_folder.path());
  solve(kDragAndDrop, true);
  EXPECT_FALSE(app->program_folder.exists("out.ini"));
  EXPECT_TRUE(app->current.read("out.ini").ends_with("\r\n[Answer]\r\nresult=Success\r\n"));
  next();
  EXPECT_EQ(w.score.caption, " 1/ 4");
  EXPECT_FALSE(result_left());
  EXPECT_EQ(app->error_log().find("quest3"), std::string::npos);
}

TEST_F(ExerciseLaunch, TheLearnersConfigurationIsGradedAtNextWhereverItWasWritten) {
  quest& w = start_test();
  for (int i = 0; i < 4; ++i) next();  // records 1 to 4 left unanswered: wrong
  ASSERT_EQ(g().widget_kind, "Sim");
  EXPECT_EQ(w.cmd_buttons[quest::kLaunchSimulator].caption, "Launch Simulator");
  ASSERT_TRUE(w.cmd_buttons[quest::kLaunchSimulator].visible);

  launch_and_type(true);
  EXPECT_NE(app->program_folder.read("out.ini").find("interface_fa0/5_access_vlan=10"),
            std::string::npos);
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");
  EXPECT_TRUE(app->program_folder.exists("out.ini"));  // kept until the task is shown again

  back();  // presenting the task removes the result; another VLAN grades it wrong
  ASSERT_EQ(g().widget_kind, "Sim");
  EXPECT_FALSE(result_left());
  launch_and_type(false);
  next();
  EXPECT_EQ(w.score.caption, " 0/ 5");

  // An installed program folder cannot be written: the result goes to the current folder,
  // where the engine reads it, and the next presentation removes it there too; passed
  // without a new run, the task keeps its grade.
  back();
  EXPECT_FALSE(result_left());
  app->files->deny_writes_in(app->program_folder.path());
  launch_and_type(true);
  EXPECT_FALSE(app->program_folder.exists("out.ini"));
  EXPECT_TRUE(app->current.exists("out.ini"));
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");
  back();
  EXPECT_FALSE(result_left());
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");
  EXPECT_EQ(app->error_log().find("quest3"), std::string::npos);
}

// The result graded is the work of the tab the learner used last for the task on screen:
// a tab of an earlier task, or of an earlier showing of this one, answers nothing; a tab
// opened and left untouched never answers over the one used; a program that ends late
// writes nothing over the next task's result.
TEST_F(ExerciseLaunch, OnlyTheTabUsedLastForTheTaskOnScreenAnswersIt) {
  quest& w = start_test();
  for (int i = 0; i < 3; ++i) next();
  ASSERT_EQ(g().widget_kind, "Drag_Drop");
  const banks::DndExercise& e = *exercises::find_exercise("46000", 3);
  const auto used = launch(), untouched = launch(), left_open = launch();
  used->handle(done_event(solution_of(e)));
  ASSERT_TRUE(used->saved());
  const std::string result = app->program_folder.read("out.ini");
  untouched->handle(done_event(std::vector<int>(e.items.size(), exercises::kUnplaced)));
  EXPECT_EQ(untouched->state()["status"], "ready");
  EXPECT_EQ(untouched->state()["message"], "Place the items first: there is nothing to save yet.");
  EXPECT_EQ(app->program_folder.read("out.ini"), result);
  next();
  EXPECT_EQ(w.score.caption, " 1/ 4");

  // The router task is on screen: the drag-and-drop tab left open says so and saves
  // nothing; a simulator used and closed, then one opened and never used.
  ASSERT_EQ(g().widget_kind, "Sim");
  left_open->handle(done_event(solution_of(e)));
  EXPECT_EQ(left_open->state()["status"], "gone");
  EXPECT_FALSE(result_left());
  press(w.cmd_buttons[quest::kLaunchSimulator]);
  exercises::SimProgram closed("3550", *app->files), idle("3550", *app->files);
  closed.handle(typed({"en", "conf t", "hostname Access1", "int fa0/5", "sw acc vlan 10"}));
  closed.handle(sim_event("close"));
  const std::string typed_result = app->program_folder.read("out.ini");
  idle.handle(sim_event("done"));
  idle.finish();
  EXPECT_EQ(app->program_folder.read("out.ini"), typed_result);
  next();
  EXPECT_EQ(w.score.caption, " 2/ 5");

  // Back at the drag-and-drop task, shown again: the tab of its first showing answers
  // nothing, and the simulator, ending late, writes nothing over this task's result.
  back();
  back();
  ASSERT_EQ(g().widget_kind, "Drag_Drop");
  left_open->handle(done_event(solution_of(e)));
  const auto again = launch();
  again->handle(done_event(wrong_placement(e)));
  closed.finish();
  EXPECT_TRUE(app->program_folder.read("out.ini").ends_with("\r\n[Answer]\r\nresult=Failure\r\n"));
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");

  // A result written for another showing (a program that still held its token) is none.
  back();
  const auto late = launch();
  back();
  next();
  late->handle(done_event(solution_of(e)));
  EXPECT_EQ(late->state()["status"], "gone");
  app->program_folder.write("out.ini", "[Answer]\r\nresult=Success\r\n[exercise]\r\ntoken=0\r\n");
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");
}

// The Format menus draw the page on screen again and do not hand its task over anew: a tab
// opened before a menu still saves, a result saved before one still stands, and Next
// grades it. Shown again by Back and passed by Next without a new run, the task keeps its
// grade, right or wrong; a run after Back is graded by its new result.
TEST_F(ExerciseLaunch, TheFormatMenusAndBackKeepATasksResultAndGradeUntilANewRun) {
  quest& w = start_test();
  for (const ExerciseTask& task : {kDragAndDrop, kSimulator}) {
    go_to(task);
    const std::string hand_over = app->current.read("exercise.ini");
    const auto program = launch(task);
    menu(w.menufont[1]);
    program->handle(task.work(true));
    EXPECT_TRUE(program->saved()) << task.widget_kind << program->state()["message"];
    const std::string result = app->program_folder.read("out.ini");
    menu(w.menusize[5]);
    menu(w.menufont[0]);
    EXPECT_TRUE(w.cmd_buttons[task.button].visible);
    EXPECT_EQ(app->current.read("exercise.ini"), hand_over) << task.widget_kind;
    EXPECT_EQ(app->program_folder.read("out.ini"), result) << task.widget_kind;
    program->check_on_screen();
    EXPECT_NE(program->state()["status"], "gone") << task.widget_kind;
    next();  // right, as each task before it; the three questions before those unanswered
    const int before = task.position - 4;
    EXPECT_EQ(w.score.caption, score_of(before + 1, task.position)) << task.widget_kind;
    // Back, a right or wrong run of the program or none, Next: the task's grade after it.
    const std::pair<std::optional<bool>, bool> steps[] = {
        {std::nullopt, true}, {false, false}, {std::nullopt, false}, {true, true}};
    for (const auto& [run, right] : steps) {
      back();
      if (run) solve(task, *run);
      next();
      EXPECT_EQ(w.score.caption, score_of(before + right, task.position))
          << task.widget_kind << (run ? *run ? " right run" : " wrong run" : " no run");
    }
  }
}

// Of two tabs of one task the one used last counts, however large its result: the other,
// ending late, writes nothing over it. A result of another showing answers nothing, however
// large and wherever its token stands.
TEST_F(ExerciseLaunch, TheTabUsedLastCountsWhateverTheSizeOfItsResult) {
  quest& w = start_test();
  go_to(kSimulator);
  const auto first = launch(kSimulator), second = launch(kSimulator);
  first->handle(typed_config(false));
  next_millisecond();  // the second tab's work is later by the clock
  second->handle(typed_config(true));
  std::vector<std::string> routes;  // a thousand: a result larger than any hand-over
  for (int i = 0; i < 1000; ++i)
    routes.push_back("ip route 10.0." + std::to_string(i % 256) + "." + std::to_string(i / 4) +
                     " 255.255.255.255 Null0");
  second->handle(typed(routes));
  second->handle(sim_event("done"));
  ASSERT_TRUE(second->saved());
  const std::string result = app->program_folder.read("out.ini");
  EXPECT_GT(result.size(), 64u * 1024);
  first->finish();  // the first tab ends late
  EXPECT_EQ(app->program_folder.read("out.ini"), result);
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");

  // Shown again: a large, wrong result naming another token after its work is none, so the
  // task keeps its grade.
  back();
  std::string stale = "[general]\r\nhostname=Access1\r\ninterface_fa0/5_access_vlan=20\r\n";
  while (stale.size() < 128 * 1024)
    stale += "executed_ip_route_" + std::to_string(stale.size()) + "=true\r\n";
  app->program_folder.write("out.ini", stale + "[exercise]\r\ntoken=0\r\n");
  next();
  EXPECT_EQ(w.score.caption, " 1/ 5");
}

// The hand-over file stands while a task is on screen and only then: one left by an
// earlier run goes at the first question, whatever its letter case, and the window
// closing takes the task on screen away.
TEST_F(ExerciseLaunch, TheTaskFileStandsOnlyWhileATaskIsOnScreen) {
  quest& w = start_test([this](pick_a_quiz&) {
    app->current.write("EXERCISE.INI", "[exercise]\r\ntask=dnd 46000Q3\r\ntoken=0\r\n");
  });
  EXPECT_FALSE(app->current.exists("EXERCISE.INI"));
  const auto standing = [this] { return app->current.exists("exercise.ini"); };
  const std::pair<const char*, bool> steps[] = {
      {"Drag_Drop", true}, {"Sim", true}, {"MS_Sim", false}};
  for (int i = 0; i < 3; ++i) next();
  for (const auto& [kind, on_screen] : steps) {
    ASSERT_EQ(g().widget_kind, kind);
    EXPECT_EQ(standing(), on_screen) << kind;
    next();
  }
  EXPECT_FALSE(standing());  // a plain question after one that handed nothing over
  back();
  back();
  ASSERT_EQ(g().widget_kind, "Sim");
  EXPECT_TRUE(standing());
  app->program->dispatch([&] { w.unload(); });
  EXPECT_FALSE(standing());
}

// The time running out takes the task on screen away before its message is shown.
TEST_F(ExerciseLaunch, TheTimeRunningOutWithdrawsTheTaskOnScreen) {
  start_test([this](pick_a_quiz& s) {
    tick(s.timeron);
    type(s.timeamount, "1");
  });
  for (int i = 0; i < 3; ++i) next();
  ASSERT_EQ(g().widget_kind, "Drag_Drop");
  ASSERT_TRUE(app->current.exists("exercise.ini"));
  std::optional<bool> standing_at_message;
  app->dialogs->while_open = [&] { standing_at_message = app->current.exists("exercise.ini"); };
  for (int s = 0; s < 40 && app->dialogs->messages.empty(); ++s) app->advance_ms(2000);
  ASSERT_EQ(app->dialogs->messages.size(), 1u);
  EXPECT_EQ(app->dialogs->messages[0].text, "Time has expired");
  EXPECT_EQ(standing_at_message, false);
}

}  // namespace
}  // namespace pv::testing
