// Grading every kind of question, the state a grading leaves, the live score, and the
// reading of the page that comes before it.
#include <gtest/gtest.h>

#include <functional>

#include "testrun/exercises.hpp"
#include "testrun/test_run_fixture.hpp"

namespace pv::testing {
namespace {

// One parametrised case. `arrange` edits the question as shown (later copied to current_question),
// the stored record and the folders. It expects verdict 1 for right or 99 for wrong, the chosen
// letters, and optionally a result file that grading deletes.
struct VerdictCase {
  const char* name;
  std::function<void(QuestionRecord& shown, QuestionRecord& record, TestProgram& app)> arrange;
  int16_t verdict;
  const char* letters;
  const char* gone;  // a result file of the program folder that grading deleted
};

// A three-answer question where A and C are correct and B is not.
void two_of_three(QuestionRecord& q) {
  q.Type = "multi_answer";
  q.Answer[1] = "A", q.Answer[2] = "B", q.Answer[3] = "C";
  q.Correct[1] = q.Correct[3] = 1;
}
// Marks answers on the record, with Choice indices starting at 1.
void marks(QuestionRecord& r, std::initializer_list<int> on) {
  for (int i : on) r.Choice[i] = 1;
}
// Accepted answers sit in slots 1 to 6. Slot 2 is blank and slot 3 holds a UTF-8 en dash, which a
// typed hyphen matches. The reply is stored on the record, as grading reads it from there.
void fill_in(QuestionRecord& q, QuestionRecord& r, const char* reply) {
  q.Type = "FILL_in_the_blank";
  q.Answer[1] = "show ip route";
  q.Answer[2] = " ";
  q.Answer[3] = "sh ip \xE2\x80\x93route";
  q.Answer[6] = "show route";  // the last an answer can hold
  r.Reply = reply;
}
// The marker in DiagramFile[1] picks the grading rule, and the checks fill Answer[1] onward in
// order.
void task(QuestionRecord& q, const char* marker, std::initializer_list<const char*> checks) {
  q.DiagramFile[1] = marker;
  int i = 0;
  for (const char* c : checks) q.Answer[++i] = c;
}

const VerdictCase kVerdicts[] = {
    {"both_correct_marked",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) {
       // Right only when the marked set equals the correct set. The letters are recorded with a
       // space before each, as in " A C".
       two_of_three(q), marks(r, {1, 3});
     },
     1, " A C", nullptr},
    {"one_mark_missing",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) { two_of_three(q), marks(r, {1}); }, 99,
     " A", nullptr},
    {"one_mark_too_many",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) {
       // An extra mark on B makes the answer wrong even though both correct answers are marked.
       two_of_three(q), marks(r, {1, 2, 3});
     },
     99, " A B C", nullptr},
    {"nothing_marked", [](QuestionRecord& q, QuestionRecord&, TestProgram&) { two_of_three(q); },
     99, "", nullptr},
    {"fill_in_with_hyphen_for_en_dash",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) { fill_in(q, r, " SH IP -ROUTE"); }, 1,
     " SH IP -ROUTE", nullptr},
    {"fill_in_case_and_blanks",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) { fill_in(q, r, "Show IP Route  "); },
     1, "Show IP Route  ", nullptr},
    {"fill_in_sixth_accepted_answer",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) { fill_in(q, r, "show route"); }, 1,
     "show route", nullptr},
    {"fill_in_empty_reply_never_matches",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) { fill_in(q, r, "   "); }, 99, "   ",
     nullptr},
    {"router_checks_in_both_forms",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       // Checks are accepted as "[key] value" or "key = value". They match the file's [general]
       // entries regardless of letter case and surrounding blanks.
       task(q, "xxsim", {"[hostname] Router1", "  ip address = 10.0.0.1 "});
       app.program_folder.write("out.ini",
                                "[general]\r\nhostname=ROUTER1\r\nip address=10.0.0.1\r\n");
     },
     1, "", nullptr},
    {"router_check_with_other_value",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       // A check in the sixth slot is still read. Its value differs from the file's, so the whole
       // answer is wrong.
       task(q, "xxsim", {"[hostname]Router1", "", "", "", "", "[domain]lab"});  // the sixth
       app.program_folder.write("out.ini", "[general]\r\nhostname=Router1\r\ndomain=home\r\n");
     },
     99, "", nullptr},
    {"router_without_result_file",
     [](QuestionRecord& q, QuestionRecord&, TestProgram&) { task(q, "xxsim", {"hostname=R1"}); },
     99, "", nullptr},
    {"router_checks_read_in_the_current_folder_when_the_program_folder_has_none",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       // With no result file in the program folder, the current folder's copy is read. "core"
       // matches "Core".
       task(q, "xxsim", {"hostname=Core", "[vlan_10_name]Sales"});
       app.current.write("out.ini", "[general]\r\nhostname=core\r\nvlan_10_name=Sales\r\n");
     },
     1, "", nullptr},
    {"router_answers_without_checks",
     [](QuestionRecord& q, QuestionRecord&, TestProgram&) { task(q, "xxsim", {"a note"}); }, 1, "",
     nullptr},
    {"drag_and_drop_success",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       // Right when [Answer] result reads "Success". The file is deleted once read.
       task(q, "xxxdnd", {"7"});
       app.program_folder.write("out.ini", "[Answer]\r\nresult=Success\r\n");
     },
     1, "", "out.ini"},
    {"drag_and_drop_success_in_small_letters",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       task(q, "xxxdnd", {"7"});
       // The file name is found and deleted in any letter case, but the result must be "Success"
       // exactly, so "success" is graded wrong.
       app.program_folder.write("OUT.INI", "[Answer]\r\nresult=success\r\n");
     },
     99, "", "OUT.INI"},
    {"drag_and_drop_success_in_the_current_folder_when_the_program_folder_has_none",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       task(q, "xxxdnd", {"7"});
       // The current folder's copy counts as well, and the test body checks it is deleted there
       // too.
       app.current.write("out.ini", "[Answer]\r\nresult=Success\r\n");
     },
     1, "", nullptr},
    {"dialog_simulator_success",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       task(q, "xxxmssim", {"3"});
       // Dialog-simulator results are read from the Sims folder under the program folder, which
       // has to exist before the file is written.
       make_folders(*app.files, app.program_folder.path() + "Sims");
       app.program_folder.write("Sims/OUT.ini", "[Answer]\r\nresult=Success\r\n");
     },
     1, "", "Sims/OUT.ini"},
    {"second_drag_and_drop_failure",
     [](QuestionRecord& q, QuestionRecord&, TestProgram& app) {
       task(q, "xxxmssim2", {"3"});
       make_folders(*app.files, app.program_folder.path() + "Sims");
       // "Failure" grades wrong, and the file is still deleted.
       app.program_folder.write("Sims/OUT.ini", "[Answer]\r\nresult=Failure\r\n");
     },
     99, "", "Sims/OUT.ini"},
    // Graded right before and shown again by Back: without a new result the grade stays.
    {"drag_and_drop_right_before_with_another_showings_result",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram& app) {
       // A record already right, whose result file says Failure and carries token=0 under
       // [exercise], stays right. The file is still deleted.
       task(q, "xxxdnd", {"7"});
       r.State = 1;
       app.program_folder.write("out.ini",
                                "[Answer]\r\nresult=Failure\r\n[exercise]\r\ntoken=0\r\n");
     },
     1, "", "out.ini"},
    {"dialog_simulator_right_before_without_a_result",
     [](QuestionRecord& q, QuestionRecord& r, TestProgram&) {
       // A record already right with no result file at all stays right.
       task(q, "xxxmssim", {"3"});
       r.State = 1;
     },
     1, "", nullptr},
};

class Verdicts : public TestRun, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, EveryKindIsGradedByItsRule) {
  const VerdictCase& v = GetParam();
  quest& w = start_test();
  // A fresh record stands for the question as shown (number 1, category 1). Grading reads it as
  // current_question and writes state and marks to questions[1].
  QuestionRecord shown;
  shown.Number = 1;
  shown.Category = 1;
  QuestionRecord& record = g().questions[1];
  // Clears the record's marks so only those set by arrange count.
  for (int i = 1; i <= 6; ++i) record.Choice[i] = 0;
  v.arrange(shown, record, *app);
  g().current_question = shown;
  g().current_record = 1;
  // check_answer grades current_question against the record current_record names.
  app->program->dispatch([&w] { w.check_answer(); });
  EXPECT_EQ(g().answer_verdict, v.verdict);
  EXPECT_EQ(g().chosen_letters[1], v.letters);
  // State becomes 1 when right and 2 when wrong. missed_flags, indexed by question number, holds
  // "0" or "1" to match.
  EXPECT_EQ(record.State, v.verdict == 1 ? 1 : 2);
  EXPECT_EQ(g().missed_flags[1], v.verdict == 1 ? "0" : "1");
  if (v.gone != nullptr) {
    EXPECT_FALSE(app->program_folder.exists(v.gone));
  }
  if (shown.DiagramFile[1] == "xxxdnd") {  // read once, then gone from both folders
    EXPECT_FALSE(app->program_folder.exists("out.ini") || app->program_folder.exists("OUT.INI"));
    EXPECT_FALSE(app->current.exists("out.ini"));
  }
}

// Each instance is named after its case, so a failure names the kind of question.
INSTANTIATE_TEST_SUITE_P(Kinds, Verdicts, ::testing::ValuesIn(kVerdicts),
                         [](const ::testing::TestParamInfo<VerdictCase>& i) {
                           return std::string(i.param.name);
                         });

using Grading = TestRun;

// category_right rises on a first right grading and stays on a repeat. It falls when a right
// record is regraded wrong, and never below zero.
TEST_F(Grading, RegradingMovesTheCategoryCountBothWaysButNeverBelowZero) {
  quest& w = start_test();
  Shared& s = g();
  // Copies the record into current_question and sets the record's marks to its Correct flags
  // (right) or to all zeros (wrong).
  const auto grade = [&](int record, bool right) {
    s.current_record = static_cast<int16_t>(record);
    s.current_question = s.questions[record];
    for (int i = 1; i <= 6; ++i)
      s.questions[record].Choice[i] = right ? s.current_question.Correct[i] : 0;
    app->program->dispatch([&w] { w.check_answer(); });
  };
  s.questions[7].Number = 700;  // flags go by question number; category 0 counts as 1
  grade(7, true);
  EXPECT_EQ(s.category_right[1], 1);
  EXPECT_EQ(s.missed_flags[700], "0");
  // The record is already in state 1, so grading it right again adds nothing.
  grade(7, true);
  EXPECT_EQ(s.category_right[1], 1);
  grade(7, false);
  EXPECT_EQ(s.category_right[1], 0);
  EXPECT_EQ(s.questions[7].State, 2);
  EXPECT_EQ(s.missed_flags[700], "1");
  s.category_right[1] = 0;
  s.questions[7].State = 1;  // right by a count that was lost
  grade(7, false);
  EXPECT_EQ(s.category_right[1], 0);
  // A category or number beyond the tables changes no count or flag, and the rest goes on.
  s.questions[9].Category = 151;
  s.questions[9].Number = 1001;
  grade(9, true);
  EXPECT_EQ(s.questions[9].State, 1);
  // The asked counts are unchanged by grading record 9.
  EXPECT_EQ(s.category_asked[1], 6);
  EXPECT_EQ(s.category_asked[2], 3);  // record 9 counts nowhere
}

// The expected score caption, percent caption, gauge height as a share of Gauge1 and gauge
// visibility for one mix of states.
struct ScoreCase {
  int right, wrong;
  const char* score;
  const char* percent;
  float gauge_share;
  bool gauge_visible;
};

TEST_F(Grading, TheLiveScoreShowsTheGradedQuestionsOnly) {
  quest& w = start_test();
  Shared& s = g();
  s.questions_to_ask = 150;
  for (int k = 1; k <= 150; ++k) s.question_order[k] = static_cast<int16_t>(k);
  // The percent is right out of graded, with one decimal and no leading zero: 1/150 = 0.67 shows "
  // .7%". The gauge is Gauge1's height times the wrong share and is hidden at 100%. With nothing
  // graded, the percent and gauge keep the previous case's values.
  for (const ScoreCase& c :
       {ScoreCase{3, 1, " 3/ 4", " 75%", 0.25f, true},
        ScoreCase{2, 1, " 2/ 3", " 66.7%", 1.0f / 3, true},
        ScoreCase{0, 3, " 0/ 3", " 0%", 1, true}, ScoreCase{4, 0, " 4/ 4", " 100%", 0, false},
        ScoreCase{1, 149, " 1/ 150", " .7%", 149.0f / 150, true},
        ScoreCase{0, 0, " 0/ 0", " .7%", 149.0f / 150, true}}) {
    // Records up to `right` are set right, the next `wrong` ones wrong, and the rest ungraded
    // (state 3, not counted).
    for (int r = 1; r <= 150; ++r)
      s.questions[r].State = r <= c.right ? 1 : r <= c.right + c.wrong ? 2 : 3;
    app->program->dispatch([&w] { w.calculate_score(); });
    EXPECT_EQ(w.score.caption, c.score);
    EXPECT_EQ(w.Percent_Right.caption, c.percent) << c.score;
    EXPECT_FLOAT_EQ(w.the_gauge.height, w.Gauge1.height * c.gauge_share) << c.score;
    EXPECT_EQ(w.the_gauge.visible, c.gauge_visible) << c.score;
    // The right count is updated along with the captions.
    EXPECT_EQ(s.right_count, c.right);
  }
}

// Only records the test asks are counted: ordered entry k maps to record (k - 1) * 4 + 2, giving
// 2, 6 and 10. The presets of 9 show the counts are replaced, not added to.
TEST_F(Grading, CategoriesAreCountedForTheRecordsTheTestAsks) {
  quest& w = start_test();
  Shared& s = g();
  s.questions_to_ask = 3;
  s.quiz_stride = 4;
  s.quiz_offset = 2;
  for (int k = 1; k <= 3; ++k) s.question_order[k] = static_cast<int16_t>(k);
  s.category_asked[1] = s.category_asked[2] = 9;
  app->program->dispatch([&w] { w.count_category_questions(); });
  // Records 2, 6 and 10, not their neighbours.
  EXPECT_EQ(s.category_asked[1], 2);
  EXPECT_EQ(s.category_asked[2], 1);
}

// Back stores the page's marks without grading. The fields read depend on widget_kind and
// answer_count.
TEST_F(Grading, APageFieldThatCannotBeReadIsNotMarked) {
  quest& w = start_test();
  Shared& s = g();
  // A check-box question of three answers read from a page without its boxes.
  s.questions[1].Choice[4] = s.questions[1].Choice[5] = 1;
  s.widget_kind = "Check_Box";
  s.answer_count = 3;
  back();  // stores the page's marks without grading
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.questions[1].Choice[i], 0) << i;
  EXPECT_EQ(s.questions[1].State, 3);
  // A radio question leaves the entries above its answers as they are.
  s.questions[1].Choice[4] = 1;
  s.answer_count = 3;
  mark({2});
  back();
  EXPECT_EQ((std::vector<int16_t>{s.questions[1].Choice[1], s.questions[1].Choice[2],
                                  s.questions[1].Choice[3], s.questions[1].Choice[4]}),
            (std::vector<int16_t>{0, 1, 0, 1}));
  // A fill-in field that cannot be read leaves the reply; one that can is taken as typed.
  s.questions[1].Reply = "kept";
  // The page on screen has no text field, so the stored reply is kept.
  s.widget_kind = "Fill_In";
  back();
  EXPECT_EQ(s.questions[1].Reply, "kept");
  // Two Nexts reach question 3, a real fill-in page.
  next();
  next();
  ASSERT_EQ(s.widget_kind, "Fill_In");
  type_reply(" typed  ");
  back();
  // The reply is stored as typed, with its leading and trailing blanks.
  EXPECT_EQ(s.questions[3].Reply, " typed  ");
  (void)w;
}

// Quotes and apostrophes are part of what was typed: the field shows them again after
// Back, and Next without touching it grades the same reply.
TEST_F(Grading, AFillInReplyWithQuotesIsShownAndGradedAsTypedAfterBack) {
  start_test();
  next();
  next();
  ASSERT_EQ(g().widget_kind, "Fill_In");
  const std::string typed = "it's \"on\"";
  // Set on both the record and the shown copy, because grading compares against current_question.
  g().questions[3].Answer[1] = g().current_question.Answer[1] = typed;
  type_reply(typed);
  next();
  EXPECT_EQ(g().questions[3].State, 1);
  back();
  ASSERT_EQ(g().widget_kind, "Fill_In");
  // Reads the fill-in field back from the page's form after Back.
  EXPECT_EQ(window().WebBrowser1.document.value({"frm", "txt_fill", 0}), typed);
  next();
  EXPECT_EQ(g().questions[3].Reply, typed);
  EXPECT_EQ(g().questions[3].State, 1);
}

// The head file is replaced by one with no form "frm". Marks the browser reports outside that form
// are ignored, so the page grades wrong with no letters.
TEST_F(Grading, MarksOutsideThePagesFormAreNotAnswers) {
  start();
  app->program_folder.write("q_bottom.ini", "<body>\r\n");  // no form "frm"
  app->click(app->forms().get<Welcome>().Image4[0]);
  show_page(1);
  tick(setup().random_questions);
  show_page(0);
  press(setup().Command1);
  quest& w = window();
  // The user marks every answer; the browser reports them.
  std::vector<FieldMark> marks;
  for (int i = 1; i <= 4; ++i)
    marks.push_back({"", "radio1", "radio", "V" + std::to_string(i), i == 4});
  w.WebBrowser1.document.take_marks(marks);
  next();
  EXPECT_EQ(g().questions[1].State, 2);
  EXPECT_EQ(g().chosen_letters[1], "");
}

// exercise_command gives both a display text and an argv. For these three programs the argument is
// "46000Q" plus the number, with a trailing blank dropped and a leading one kept (" 3 " becomes "
// 3"). The text joins program and argument with two spaces.
TEST(ExerciseCommands, TheTextsTheProgramsAreGiven) {
  const std::string app = "/opt/prepvant/";
  const struct {
    const char* program;
    std::string number;
    std::string text;
    std::vector<std::string> argv;
  } cases[] = {
      {kDragAndDropProgram,
       "7",
       app + "pbDragnDrop.exe  46000Q7",
       {app + "pbDragnDrop.exe", "46000Q7"}},
      {kDialogSimulatorProgram,
       " 3 ",
       app + "Sims/dlgsim.exe  46000Q 3",
       {app + "Sims/dlgsim.exe", "46000Q 3"}},
      {kSecondDragAndDropProgram,
       "12",
       app + "Sims/dnd5.exe  46000Q12",
       {app + "Sims/dnd5.exe", "46000Q12"}},
  };
  for (const auto& c : cases) {
    const ExerciseCommand command =
        exercise_command(app, c.program, exercise_argument("46000", c.number));
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.argv, c.argv);
  }
  // The router argument is passed as one argv entry, unchanged and not split on blanks or
  // semicolons. Its display text uses a single space.
  const ExerciseCommand router = exercise_command(app, kRouterSimulatorProgram, "lab 7; rm -rf");
  EXPECT_EQ(router.text, app + "testsim.exe lab 7; rm -rf");
  EXPECT_EQ(router.argv, (std::vector<std::string>{app + "testsim.exe", "lab 7; rm -rf"}));
}

// Each press starts its program again. A lab given as a .TXT exhibit starts nothing. A failed
// start is still recorded in `started`, is logged with its routine and place, and shows no dialog.
TEST_F(Grading, LaunchButtonsStartTheirProgramsEachTimeAndLogAMissingOne) {
  quest& w = start_test();
  Shared& s = g();
  w.cmd_buttons[quest::kLaunchSimulator].visible = true;  // as for the router simulator of record 5
  s.current_question = s.questions[5];
  press(w.cmd_buttons[quest::kLaunchSimulator]);
  press(w.cmd_buttons[quest::kLaunchSimulator]);
  EXPECT_EQ(app->shell->started.size(), 2u);
  s.current_question.ExhibitFile[2] = "lab5.TXT";
  press(w.cmd_buttons[quest::kLaunchSimulator]);
  EXPECT_EQ(app->shell->started.size(), 2u);  // a lab given as a text starts nothing
  s.current_question = s.questions[4];        // drag and drop, whichever button
  app->shell->start_fails = true;
  press(w.cmd_buttons[quest::kLaunchSimulator]);
  EXPECT_EQ(app->shell->started.size(), 3u);
  EXPECT_NE(app->error_log().find(" - launch_dnd() - quest3.frm53 - File not found - \r\n"),
            std::string::npos);
  EXPECT_TRUE(app->dialogs->messages.empty());
}

}  // namespace
}  // namespace pv::testing
