// The result file between the exercise programs and the test window: the drag-and-drop
// program and the router simulator write "out.ini", the test window reads it at Next and
// clears it when it presents a task. A program writes in the program folder or, when that
// cannot be written (an installed program), in the current folder; the test window reads
// the program folder's file and, when there is none, the current folder's. Names are
// found in any letter case, so clearing removes the file in every case. The dialog
// programs of the "Sims" folder keep a result file of their own.
#pragma once

#include <string>
#include <string_view>

#include "platform/filesystem.hpp"

namespace pv::exercises {

// The result in the program folder as the engine has always named it: the folder
// without its trailing slash, then "/out.ini" (so a program in the root reads "/out.ini").
std::string result_in_program_folder(const FileSystem& files);
// The result in `folder` (which ends in "/").
std::string result_in_folder(const std::string& folder);
// The result in the current folder.
std::string result_in_current_folder();
// The dialog programs' result under `app_folder` (which ends in "/").
std::string dialog_result(const std::string& app_folder);

// The result the test window reads: the program folder's when there is one, else the
// current folder's.
std::string result_to_read(const FileSystem& files);
// Removes the result in both folders, in every letter case; a failure in one leaves the
// other to go.
void remove_results(FileSystem& files);

// Writes the result by atomic replace where it can; false and the last error when
// neither folder can be written.
bool write_result(FileSystem& files, std::string_view content, std::string& error);

}  // namespace pv::exercises
