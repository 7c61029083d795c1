// The result file between the exercise programs and the test window: the drag-and-drop
// program and the router simulator write "out.ini", the test window reads it at Next and
// clears it when it presents a task. A program writes in the program folder or, when that
// cannot be written (an installed program), in the current folder; the test window reads
// the program folder's file and, when there is none, the current folder's. Names are
// found in any letter case, so clearing removes the file in every case. The dialog
// programs of the "Sims" folder keep a result file of their own.
//
// The task on screen: when the test window presents a drag-and-drop or router-simulator
// task it writes a fresh token for it in the current folder ("exercise.ini"), and it
// removes that file when it presents anything else or the test ends. A program takes the
// token it finds for its task when it starts (a program started for another task, or
// once its task has gone, holds none that counts) and writes its result only while that
// token stands, with the token and the time the learner last changed the work first, never
// over a result of the same token whose work was changed later. Grading counts a result
// that names another token as none: a tab of an earlier task, or of an earlier
// presentation of this one, cannot answer the task on screen. The token is found wherever
// it stands in a result of any size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/filesystem.hpp"

namespace pv::exercises {

// The result in the program folder as the engine has always named it: the folder
// without its trailing slash, then "/out.ini" (so a program in the root reads "/out.ini").
std::string result_in_program_folder(const FileSystem& files);
// The result in the current folder.
std::string result_in_current_folder();
// The dialog programs' result under `app_folder` (which ends in "/").
std::string dialog_result(const std::string& app_folder);
// The router simulator's task and its model transcript, which presenting the task writes in
// the current folder.
inline constexpr std::string_view kSimulatorTask = "sim.txt";
inline constexpr std::string_view kSimulatorModel = "sim_showme.txt";

// The result the test window reads: the program folder's when there is one, else the
// current folder's.
std::string result_to_read(const FileSystem& files);
// Removes the result in both folders, in every letter case; a failure in one leaves the
// other to go, and is raised after.
void remove_results(FileSystem& files);
// Whether the result to read may answer the task presented with `token`: it names that
// token, or none (a program that knows no token is graded by what it wrote).
bool result_answers(const FileSystem& files, const std::string& token);

// What a program is started for: "dnd 46000Q7", or "sim" and the task's lab ("sim 3550").
std::string task_name(std::string_view program, std::string_view argument);

// The test window's side: `token` now stands for `task`. Raises as the file system does.
void present_task(FileSystem& files, const std::string& task, const std::string& token);
// No exercise task is on screen. False when the file could not be removed.
bool withdraw_task(FileSystem& files);

// A program's hold on its task. Without a hand-over file when it starts (a program started
// by hand) it holds none and writes while none appears.
class TaskHold {
 public:
  TaskHold(FileSystem& files, const std::string& task);
  // Whether the task it was started for is still the one on screen.
  bool on_screen() const;

  enum class Outcome { kWritten, kGone, kLaterWorkStands, kFailed };
  // Writes `content` (the result's own sections) after the token and `used_ms` (when the
  // learner last changed the work, in ms since 1970): by atomic replace where it can,
  // and not at all when the task has gone or the result there holds later work for the
  // same token. With kFailed, `error` says why neither folder could be written.
  Outcome write(std::string_view content, int64_t used_ms, std::string& error) const;

 private:
  std::optional<std::string> token_now() const;

  FileSystem& files_;
  std::optional<std::string> token_;  // none: started without a task on screen
  bool claimed_ = false;              // false: another task's, or none, was on screen
};

// The time now as `TaskHold::write` takes it.
int64_t now_ms();

}  // namespace pv::exercises
