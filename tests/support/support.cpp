/*
 * Implements the test support declared in the headers. TempFolder makes a unique folder under
 * TMPDIR or /tmp, reads and writes files in it by name, and deletes the whole tree when destroyed.
 * TestProgram builds a Program from fake services, keeping a raw pointer to each fake before
 * handing ownership to Services. Its advance_ms moves the fake clock and then runs the event loop,
 * so the timers that fall due fire. program_on_setup drives a fresh program from the welcome
 * window onto the setup window.
 */
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/welcome.hpp"
#include "setup/pick_a_quiz.hpp"
#include "support/temp_folder.hpp"
#include "support/test_program.hpp"
#include "testrun/question_page.hpp"

namespace pv::testing {

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the created folder's name;
  // path_ ends in "/" so that file names can be appended directly.
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/prepvant-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

// FTW_DEPTH visits a folder's contents before the folder itself, so remove() finds each folder
// already empty; FTW_PHYS removes symbolic links without following them; 16 caps the descriptors
// nftw keeps open. A nonzero result from remove stops the walk.
TempFolder::~TempFolder() {
  ::nftw(
      path_.c_str(),
      [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

void TempFolder::write(const std::string& name, const std::string& content) const {
  // The temporary stream replaces any existing file and is flushed and closed at the end of the
  // statement.
  std::ofstream(path_ + name, std::ios::binary) << content;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::exists(const std::string& name) const {
  struct stat st {};
  return ::stat((path_ + name).c_str(), &st) == 0;
}

TestProgram::TestProgram(std::string command_line, int pixels_per_inch) {
  Services s;
  // Each fake's raw pointer is taken before the move, because moving the unique_ptr into Services
  // empties it; the pointers stay valid as long as program owns the services.
  auto clock_owned = std::make_unique<FakeClock>();
  clock = clock_owned.get();
  s.clock = std::move(clock_owned);
  auto files_owned = std::make_unique<FakeFileSystem>(current.path(), program_folder.path(),
                                                      cache.path() + "prepvant/");
  files = files_owned.get();
  s.files = std::move(files_owned);
  auto settings_owned = std::make_unique<MemorySettingsStore>();
  settings = settings_owned.get();
  s.settings = std::move(settings_owned);
  auto dialogs_owned = std::make_unique<FakeDialogs>();
  dialogs = dialogs_owned.get();
  s.dialogs = std::move(dialogs_owned);
  auto shell_owned = std::make_unique<FakeShell>();
  shell = shell_owned.get();
  s.shell = std::move(shell_owned);
  auto random_owned = std::make_unique<ScriptedRandom>();
  random = random_owned.get();
  s.random = std::move(random_owned);
  auto clipboard_owned = std::make_unique<MemoryClipboard>();
  clipboard = clipboard_owned.get();
  s.clipboard = std::move(clipboard_owned);
  auto media_owned = std::make_unique<FakeMedia>();
  media = media_owned.get();
  s.media = std::move(media_owned);
  auto associations_owned = std::make_unique<FakeFileAssociations>();
  associations = associations_owned.get();
  s.associations = std::move(associations_owned);
  auto printer_owned = std::make_unique<RecordingPrinter>();
  printer = printer_owned.get();
  s.printer = std::move(printer_owned);
  auto tooltips_owned = std::make_unique<RecordingTooltips>();
  tooltips = tooltips_owned.get();
  s.tooltips = std::move(tooltips_owned);
  auto savers_owned = std::make_unique<RecordingScreenSavers>();
  screen_savers = savers_owned.get();
  s.screen_savers = std::move(savers_owned);
  s.measure = std::make_unique<TableTextMeasure>();
  // Tests that need another screen size call set_size afterwards.
  s.screen = Screen(1920, 1080, pixels_per_inch);
  s.real_time = false;
  program = std::make_unique<Program>(std::move(s), std::move(command_line));
}

void TestProgram::advance_ms(int64_t ms) {
  // The clock moves first, so do_events sees the new time and runs every timer due by it.
  clock->advance_ms(ms);
  program->do_events();
}

std::vector<std::string> TestProgram::visible_windows() {
  std::vector<std::string> names;
  for (Form* f : forms().z_order())
    if (f->is_loaded() && f->visible()) names.push_back(f->name());
  return names;
}

std::string TestProgram::error_log() {
  return current.read("error.log");
}

void TestProgram::use_banks(std::vector<BankModule> table) {
  banks = std::move(table);
  // The lookup returns pointers into banks, so a later call to use_banks replaces the vector those
  // pointers refer to.
  sys().bank_lookup = [this](std::string_view name) -> const BankModule* {
    for (const BankModule& b : banks)
      if (b.name == name) return &b;
    return nullptr;
  };
}

std::unique_ptr<TestProgram> program_on_setup(bool as_next_is_timed) {
  auto app = std::make_unique<TestProgram>("46000");
  app->start();
  app->program_folder.write("q_bottom.ini", built_in_q_bottom().substr(2));
  app->click(app->forms().get<Welcome>().Image4[0]);
  if (as_next_is_timed) {
    pick_a_quiz& setup = app->forms().get<pick_a_quiz>();
    const auto page = [&](int tab) {
      app->user([&](UserInput& in) { in.click_tab(setup.SSTab1, tab); });
    };
    page(1);  // Advanced Options
    app->click(setup.answer_when_wrong);
    page(0);  // General
    app->click(setup.which_quiz[1]);
  }
  return app;
}

}  // namespace pv::testing
