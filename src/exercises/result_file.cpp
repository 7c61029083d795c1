#include "exercises/result_file.hpp"

#include "platform/errors.hpp"

namespace pv::exercises {
namespace {

constexpr std::string_view kResult = "out.ini";
constexpr std::string_view kDialogResult = "Sims/OUT.ini";

}  // namespace

std::string result_in_program_folder(const FileSystem& files) {
  std::string folder = files.program_folder();
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/" + std::string(kResult);
}

std::string result_in_folder(const std::string& folder) {
  return folder + std::string(kResult);
}

std::string result_in_current_folder() {
  return std::string(kResult);
}

std::string dialog_result(const std::string& app_folder) {
  return app_folder + std::string(kDialogResult);
}

std::string result_to_read(const FileSystem& files) {
  const std::string in_program_folder = result_in_program_folder(files);
  return files.exists(in_program_folder) ? in_program_folder : result_in_current_folder();
}

void remove_results(FileSystem& files) {
  skip([&] { files.remove_every_case(result_in_program_folder(files)); });
  skip([&] { files.remove_every_case(result_in_current_folder()); });
}

bool write_result(FileSystem& files, std::string_view content, std::string& error) {
  for (const std::string& file : {result_in_program_folder(files), result_in_current_folder()}) {
    try {
      files.replace_atomic(file, content);
      return true;
    } catch (const RuntimeError& e) {
      error = e.description;
    }
  }
  return false;
}

}  // namespace pv::exercises
