// The exercise tasks of the test window and the command lines of their programs. A record
// holds a task when DiagramFile(1) is one of the markers of the table of kinds
// (exercises.cpp), compared exactly, case included; every question about a record's kind
// asks that table. A new kind is a row there and its three steps in the test window.
//
// The command lines are each kept as the text the programs have always been given (for
// the log and the tests) and started as an argument vector: no command shell ever sees a
// lab name or an exercise number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pv {

class quest;
class Trap;
struct QuestionRecord;

// One kind of exercise task: the marker that names it, the answer widget it is shown with
// (widget_kind), the launch button shown for it (a quest::CmdButton), the line under the
// question, and the test window's steps for it: its hand-over when it is presented anew,
// the start of its program, and its verdict at Next (true when right).
struct ExerciseKind {
  std::string_view marker;
  std::string_view widget_kind;
  int launch_button;
  std::string_view instruction;
  void (quest::*hand_over)(Trap& step);
  void (quest::*launch)();
  bool (quest::*verdict)(const QuestionRecord& record, const QuestionRecord& shown);
};

// The kind of task a record whose DiagramFile(1) is `marker` holds; nullptr for a picture,
// nothing or any other text.
const ExerciseKind* exercise_kind(std::string_view marker);
// The kind of task shown with the answer widget `widget_kind`; nullptr for the widgets of
// the questions themselves.
const ExerciseKind* exercise_kind_shown(std::string_view widget_kind);
// Whether a DiagramFile entry is a task marker rather than a picture.
bool is_task_marker(std::string_view name);

struct ExerciseCommand {
  std::string text;
  std::vector<std::string> argv;
};

// A program in `folder` (which ends in "/") with its argument: the text joins them with
// the blanks the program part ends in.
ExerciseCommand exercise_command(const std::string& folder, const std::string& program_part,
                                 const std::string& argument);
// The exercise number argument: product code, "Q" and the number, trimmed as a whole.
std::string exercise_argument(const std::string& product_id, const std::string& number);

// The program parts, each ending in the blanks of its command line.
inline constexpr const char* kDragAndDropProgram = "pbDragnDrop.exe  ";
inline constexpr const char* kDialogSimulatorProgram = "Sims/dlgsim.exe  ";
inline constexpr const char* kSecondDragAndDropProgram = "Sims/dnd5.exe  ";
inline constexpr const char* kRouterSimulatorProgram = "testsim.exe ";

}  // namespace pv
