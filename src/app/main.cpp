// Starts the program with its command line: the product code, or the study-saver prefix
// "aaaa" and the code. Its windows are drawn in the desktop's web browser (see kUsage).
// The arguments other than the options, joined by blanks, are the command line.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/exercise_server.hpp"
#include "app/page_watch.hpp"
#include "app/program.hpp"
#include "catalogue/catalogue.hpp"
#include "core/program_name.hpp"
#include "exercises/dnd_program.hpp"
#include "exercises/sim_program.hpp"
#include "platform/process.hpp"
#include "platform/stop_signals.hpp"
#include "web/front_end.hpp"
#include "web/launch_page.hpp"
#include "web/server.hpp"
#include "web/tab_shell.hpp"

namespace {

std::string program_folder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

std::string current_folder() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
}

constexpr const char* kUsage =
    "Usage: prepvant [--port N] [--no-browser] CODE\n"
    "       prepvant [--port N] [--no-browser] aaaaCODE\n"
    "       prepvant [--port N] [--no-browser] --exercise CODEQn\n"
    "       prepvant [--port N] [--no-browser] --simulator [LAB]\n"
    "Starts the exam-preparation program for the product CODE and draws its windows in the\n"
    "desktop's web browser; \"aaaa\" before the code starts the full-screen study saver;\n"
    "--exercise shows the product's drag-and-drop exercise n (as pbDragnDrop.exe does);\n"
    "--simulator opens the console of the task in sim.txt (as testsim.exe does).\n"
    "\n"
    "  --port N      serve the page on loopback port N (default: any free port)\n"
    "  --no-browser  print the page's address and open no browser\n"
    "  --help        print this help\n";

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += (all.empty() ? "" : ", ") + t;
  return all;
}

struct Arguments {
  std::string command_line;
  int port = 0;
  bool open_browser = true;
  bool help = false;
  bool exercise = false;
  bool simulator = false;
};

// False (with a message) for a bad --port or an unknown option.
bool parse_arguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      args.help = true;
      continue;
    }
    if (a == "--exercise") {
      args.exercise = true;
      continue;
    }
    if (a == "--simulator") {
      args.simulator = true;
      continue;
    }
    if (a == "--no-browser") {
      args.open_browser = false;
      continue;
    }
    if (a == "--port") {
      char* end = nullptr;
      const long port = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
      if (i + 1 >= argc || *end != '\0' || port < 1 || port > 65535) {
        std::cerr << "prepvant: --port needs a port number from 1 to 65535\n";
        return false;
      }
      args.port = static_cast<int>(port);
      ++i;
      continue;
    }
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::cerr << "prepvant: unknown option " << a << " (prepvant --help tells the usage)\n";
      return false;
    }
    if (!args.command_line.empty()) args.command_line += ' ';
    args.command_line += a;
  }
  return true;
}

// The program tells an unknown code in its window; the terminal hears the valid ones.
void warn_of_unknown_product(const std::string& command_line) {
  const std::vector<std::string> codes = pv::product_codes();
  if (std::find(codes.begin(), codes.end(), pv::product_code(command_line)) == codes.end())
    std::cerr << "prepvant: \"" << command_line << "\" names no product; the product codes are "
              << joined(codes) << '\n';
}

// Says so in one line when the opener found no browser. The opener may stay as long as the
// browser it started, so it is waited for on a thread of its own.
void report_opener(pid_t opener) {
  std::thread([opener] {
    int status = 0;
    if (::waitpid(opener, &status, 0) == opener && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      std::cerr << "prepvant: no browser could be opened; open the address above\n";
  }).detach();
}

// Opens the page through a launch page, as the program does; false when none opened.
bool open_page(const std::string& url, std::optional<pv::LaunchPage>& launch) {
  pid_t opener = -1;
  try {
    launch.emplace(url);
    opener = pv::start_opener(launch->path());
  } catch (const std::exception& e) {
    std::cerr << "prepvant: " << e.what() << '\n';
  }
  if (opener <= 0) std::cerr << "prepvant: no desktop opener (xdg-open); open the address above\n";
  if (opener > 0) report_opener(opener);
  return opener > 0;
}

// An exercise program in the role the command line chose, served until its tab is gone.
template <class Role>
int run_exercise_role(const Arguments& args, const char* page) {
  pv::DiskFileSystem files(current_folder(), program_folder());
  // A program killed while it wrote its result left the temporary beside it.
  for (const std::string& folder : {files.current_folder(), files.program_folder()})
    pv::sweep_temporary_files(folder);
  Role program(args.command_line, files);
  std::optional<pv::LaunchPage> launch;
  return pv::serve_exercise({.port = args.port,
                             .current_folder = files.current_folder(),
                             .program_folder = files.program_folder(),
                             .index = page,
                             .open =
                                 [&](const std::string& url) {
                                   if (args.open_browser) open_page(url, launch);
                                 }},
                            program);
}

// The desktop's services. Documents and printing go through the front end once it is
// set in `front_end`; `tooltip_table` is set to the table the windows' tips are kept in.
pv::Services make_services(pv::FrontEnd*& front_end, const pv::TooltipTable*& tooltip_table) {
  pv::Services services;
  services.clock = std::make_unique<pv::SystemClock>();
  const pv::ProgramName& name = pv::kProgramName;
  auto files = std::make_unique<pv::DiskFileSystem>(
      current_folder(), program_folder(), pv::DiskFileSystem::default_cache_folder(name.folder));
  pv::FileSystem& file_ref = *files;
  pv::sweep_temporary_files(file_ref.current_folder());
  services.files = std::move(files);
  const pv::Clock& clock = *services.clock;
  services.settings = std::make_unique<pv::FileSettingsStore>(
      pv::FileSettingsStore::default_folder(name.folder), name.settings_header,
      [&fs = file_ref, &c = clock](const std::string& what) {
        pv::ErrorLog(fs, c).append("settings store", "settings", pv::RuntimeError(75, what));
      });
  services.associations = std::make_unique<pv::DesktopFileAssociations>();
  // The program's documents open in tabs of the browser that draws the windows.
  services.shell = std::make_unique<pv::BrowserTabShell>(
      std::make_unique<pv::PosixShell>(*services.associations),
      [&fe = front_end](const std::string& path) { return fe && fe->open_tab(path); });
  services.media = std::make_unique<pv::DesktopMedia>();
  services.printer = std::make_unique<pv::DialogPrinter>(
      [&fe = front_end](const pv::PrintJob& job) { return fe && fe->print_page(job); });
  auto tooltips = std::make_unique<pv::TooltipTable>();
  tooltip_table = tooltips.get();
  services.tooltips = std::move(tooltips);
  const char* search_path = std::getenv("PATH");
  services.screen_savers = std::make_unique<pv::DesktopScreenSavers>(
      pv::SaverEntry{name.saver_entry, name.saver_name}, file_ref.program_folder(),
      search_path != nullptr ? search_path : "", pv::DesktopScreenSavers::default_data_home());
  services.random = std::make_unique<pv::VbRandom>(*services.clock);
  services.clipboard = std::make_unique<pv::MemoryClipboard>();
  services.measure = std::make_unique<pv::TableTextMeasure>();
  services.real_time = true;
  return services;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parse_arguments(argc, argv, args)) return 2;
  if (args.help) {
    std::cout << kUsage << "\nProduct codes: " << joined(pv::product_codes()) << '\n';
    return 0;
  }
  // The drag-and-drop program (started by pbDragnDrop.exe) and the router simulator
  // (started by testsim.exe with the task's lab name).
  if (args.exercise) return run_exercise_role<pv::exercises::DndProgram>(args, "dnd.html");
  if (args.simulator) return run_exercise_role<pv::exercises::SimProgram>(args, "sim.html");
  warn_of_unknown_product(args.command_line);
  pv::StopSignals stop_signals;

  pv::FrontEnd* front_end = nullptr;
  const pv::TooltipTable* tooltip_table = nullptr;
  pv::Services services = make_services(front_end, tooltip_table);
  const pv::FileSystem& file_ref = *services.files;
  pv::Program program(std::move(services), args.command_line);
  pv::FrontEnd front(program.loop(), program.input(), program.screen(),
                     {.host = "127.0.0.1",
                      .port = args.port,
                      .current_folder = file_ref.current_folder(),
                      .program_folder = file_ref.program_folder(),
                      .serve_on_caller = true});
  front_end = &front;
  program.error_log().report_loss_to(
      [&front](const std::string& text) { front.show_notice(text); });
  front.show_tooltips(tooltip_table);
  front.attach(program.loop(), [&program] { return program.shared().media_folder; });
  try {
    front.start();
  } catch (const std::exception& e) {
    std::cerr << "prepvant: " << e.what() << '\n';
    return 1;
  }

  const std::string url = front.server().url();
  std::cout << url << std::endl;
  // The opener is given a page only this user can read: a command line is seen by all.
  std::optional<pv::LaunchPage> launch;
  if (args.open_browser) open_page(url, launch);

  // SIGTERM, SIGINT and SIGHUP end the program as its Quit does.
  stop_signals.watch([&loop = program.loop()] { loop.post([] { pv::end_program(); }); });
  {
    pv::PageWatch page_watch(front.server(), url,
                             [](const std::string& line) { std::cerr << line << '\n'; }, {});
    program.start();
    program.run();
  }
  stop_signals.stop();
  front.finish();
  front_end = nullptr;
  return 0;
}
