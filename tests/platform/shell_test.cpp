#include "platform/shell.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/associations.hpp"
#include "platform/desktop_helpers.hpp"
#include "platform/errors.hpp"
#include "platform/media.hpp"
#include "platform/process.hpp"
#include "support/fake_services.hpp"

namespace pv {
namespace {

class RealShell : public ::testing::Test {
 protected:
  // Fills in only the target and working folder of a ShellCall; the int returned is one of the
  // kShell constants.
  int open(const std::string& target, const std::string& folder = "") {
    ShellCall call;
    call.target = target;
    call.working_folder = folder;
    return shell.open(call);
  }
  testing::DesktopStandIns desktop;
  FakeFileAssociations associations;
  PosixShell shell{associations, 2000};
};

// With no xdg-open at all the result is no association. Once an opener exists, its exit code alone
// picks the result: 0 gives opened, 2 file not found, 5 access denied, and 1, 3 and 4 all no
// association.
TEST_F(RealShell, ResultsFollowWhatTheOpenerDid) {
  desktop.root.write("doc.txt", "x");
  const std::string doc = desktop.root / "doc.txt";
  EXPECT_EQ(open(doc), kShellNoAssociation);  // no opener at all
  desktop.program("xdg-open", "exit 0");
  EXPECT_EQ(open(doc, desktop.root / "bin"), kShellOpened);
  // The record holds one argument per line, so the target arrives as a single argument; the folder
  // record shows the working folder was used.
  EXPECT_EQ(desktop.record("xdg-open"), doc + "\n");
  EXPECT_EQ(desktop.folder("xdg-open"), (desktop.root / "bin") + "\n");
  for (const auto& [code, result] : std::vector<std::pair<int, int>>{{2, kShellFileNotFound},
                                                                     {3, kShellNoAssociation},
                                                                     {4, kShellNoAssociation},
                                                                     {5, kShellAccessDenied},
                                                                     {1, kShellNoAssociation}}) {
    desktop.program("xdg-open", "exit " + std::to_string(code));
    EXPECT_EQ(open(doc), result) << code;
  }
}

// These results come from checks made before any program runs. A missing file gives file not
// found, a missing parent folder gives path not found, and an empty target gives file not found.
// No record file means the opener never started.
TEST_F(RealShell, MissingFilesAndFoldersAreReportedBeforeAnythingStarts) {
  desktop.program("xdg-open");
  EXPECT_EQ(open(desktop.root / "none.txt"), kShellFileNotFound);
  EXPECT_EQ(open(desktop.root / "no/none.txt"), kShellPathNotFound);
  EXPECT_EQ(open(""), kShellFileNotFound);
  EXPECT_FALSE(desktop.root.exists("xdg-open.record"));
}

// A link is not checked as a path: spaces, the bare "?" and percent escapes reach the opener byte
// for byte.
TEST_F(RealShell, LinksGoToTheOpenerAsTheyAre) {
  desktop.program("xdg-open");
  const std::string link = "mailto:?subject= a b &BODY=x%0d%0ay";
  EXPECT_EQ(open(link), kShellOpened);
  EXPECT_EQ(desktop.record("xdg-open"), link + "\n");
}

// With a limit of 100 the shell stops waiting on an opener that sleeps 5 seconds and still reports
// opened; the two-second bound shows it did not wait for the exit.
TEST_F(RealShell, AnOpenerStillRunningCountsAsOpened) {
  desktop.root.write("doc.txt", "x");
  desktop.program("xdg-open", "sleep 5");
  PosixShell quick(associations, 100);
  ShellCall call;
  call.target = desktop.root / "doc.txt";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(quick.open(call), kShellOpened);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The state letter /proc gives a process ('Z' for one ended but not reaped) once nothing of
// it is left or `wait` has passed: 0 once nothing is left.
char state_after(int pid, std::chrono::milliseconds wait) {
  // Polls every 10 ms until the deadline; a stat file that is gone or unreadable ends the loop at
  // once with 0.
  for (const auto until = std::chrono::steady_clock::now() + wait;;
       std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // The state letter sits two characters past the last ") ", because the command name in
    // parentheses may itself hold spaces or parentheses.
    const size_t end = std::getline(stat, line) ? line.rfind(") ") : std::string::npos;
    if (end == std::string::npos) return 0;
    // With a zero wait this returns the state from the first read.
    if (std::chrono::steady_clock::now() >= until) return line[end + 2];
  }
}

// A started program runs on its own: nothing waits for it, and nothing of it is left once
// it ends, whether at once or later.
TEST_F(RealShell, AStartedProgramIsNotWaitedForAndIsReapedWhenItEnds) {
  // "exec" makes sleep replace the script's shell, so the pid returned is the sleeping process and
  // SIGTERM reaches it.
  desktop.program("quick", "exit 3");
  desktop.program("slow", "exec sleep 30");
  const auto start = std::chrono::steady_clock::now();
  const int quick = shell.start({"quick"}, 1);
  const int slow = shell.start({"slow"}, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The quick program exits with code 3, and its entry must still vanish within 5 seconds, so the
  // shell reaps it without being asked rather than leaving a 'Z' entry.
  EXPECT_EQ(state_after(quick, std::chrono::seconds(5)), 0);
  const char running = state_after(slow, {});
  EXPECT_TRUE(running != 0 && running != 'Z') << running;
  ::kill(slow, SIGTERM);
  EXPECT_EQ(state_after(slow, std::chrono::seconds(5)), 0);
  // A program not on the search path throws instead of returning a pid.
  EXPECT_THROW(shell.start({"absent"}, 1), RuntimeError);
}

// The page names the PDF in a PARAM value and the page in a setCurrentPage call, with CRLF line
// ends. It opens only once the PDF type has a default desktop entry, whose %U gets a file URL
// after a --page-index argument.
TEST_F(RealShell, ViewerPageOpensThePdfAtItsPage) {
  desktop.root.write("my book.pdf", "%PDF-1.4");
  const std::string pdf = desktop.root / "my book.pdf";
  desktop.root.write("page.hta",
                     "\r\n<PARAM NAME='SRC' VALUE='" + pdf + "'>\r\nPDF.setCurrentPage(45);\r\n");
  const std::string hta = desktop.root / "page.hta";
  EXPECT_EQ(open(hta), kShellNoAssociation);  // no PDF viewer

  associations.defaults["application/pdf"] = "viewer.desktop";
  desktop.desktop_entry("viewer.desktop", desktop.program("evince") + " %U");
  EXPECT_EQ(open(hta), kShellOpened);
  EXPECT_EQ(desktop.record("evince"), "--page-index=45\n" + file_url(pdf) + "\n");

  // A viewer the shell does not know opens the document through the opener.
  associations.defaults["application/pdf"] = "missing.desktop";
  desktop.program("xdg-open");
  EXPECT_EQ(open(hta), kShellOpened);
  EXPECT_EQ(desktop.record("xdg-open"), pdf + "\n");

  // A page whose PDF is missing gives file not found even though the page file itself exists.
  desktop.root.write("gone.hta", "<PARAM NAME='SRC' VALUE='" + (desktop.root / "gone.pdf") + "'>");
  EXPECT_EQ(open(desktop.root / "gone.hta"), kShellFileNotFound);
}

// Character references in the value are decoded, including &#39; and the numeric &#10;. The page
// keeps its leading zeros as text. A page that is not a number, or no page at all, falls back to
// "1". An empty value, an unclosed quote and empty text give no result.
TEST(ViewerPage, ReadsTheEscapedPathAndThePage) {
  const auto page = parse_viewer_page(
      "<PARAM NAME='SRC' VALUE='/b/it&#39;s &amp; &lt;&gt;&quot;&#10;.pdf'>\r\n"
      "PDF.setCurrentPage(0012);");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->pdf_path, "/b/it's & <>\"\n.pdf");
  EXPECT_EQ(page->page, "0012");
  EXPECT_EQ(parse_viewer_page("<PARAM NAME='SRC' VALUE='/a.pdf'>PDF.setCurrentPage(x);")->page,
            "1");
  EXPECT_EQ(parse_viewer_page("<PARAM NAME='SRC' VALUE='/a.pdf'>")->page, "1");
  EXPECT_FALSE(parse_viewer_page("<PARAM NAME='SRC' VALUE=''>"));
  EXPECT_FALSE(parse_viewer_page("<PARAM NAME='SRC' VALUE='/a.pdf"));
  EXPECT_FALSE(parse_viewer_page(""));
}

// A play of a missing file returns 275; stop, and play with no file, return 261. Trailing spaces
// after the path are dropped before the video goes to the opener, and success is 0.
TEST(RealMedia, PlaysWithTheDesktopsPlayer) {
  testing::DesktopStandIns desktop;
  DesktopMedia media;
  desktop.root.write("my video.wmv", "v");
  const std::string video = desktop.root / "my video.wmv";
  EXPECT_EQ(media.command("play " + desktop.root.path() + "none.wmv  "), 275);
  EXPECT_EQ(media.command("stop " + video), 261);
  EXPECT_EQ(media.command("play"), 261);
  desktop.program("xdg-open");
  EXPECT_EQ(media.command("play " + video + "  "), 0);
  EXPECT_EQ(desktop.record("xdg-open"), video + "\n");
}

// Every caller starts the opener the same way: in the folder asked, a name that begins
// with "-" made a path so that it cannot read as an option.
TEST(Processes, TheOpenerTakesANameThatLooksLikeAnOptionAsAName) {
  testing::DesktopStandIns desktop;
  desktop.program("xdg-open");
  const int pid = start_opener("-v.txt", desktop.root / "bin");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(wait_briefly(pid, 5000), 0);
  EXPECT_EQ(desktop.record("xdg-open"), "./-v.txt\n");
  EXPECT_EQ(desktop.folder("xdg-open"), (desktop.root / "bin") + "\n");
}

// Output is returned only for exit 0. A non-zero exit, a program that is absent, or passing the
// limit all give nullopt, and the 200 limit ends the 5-second sleeper well within 3 seconds.
TEST(Processes, CaptureEndsOnTimeAndOnFailure) {
  testing::DesktopStandIns desktop;
  desktop.program("talker", "echo said; exit 0");
  desktop.program("failer", "echo said; exit 1");
  desktop.program("sleeper", "sleep 5");
  EXPECT_EQ(run_and_capture({"talker"}, 3000), "said\n");
  EXPECT_EQ(run_and_capture({"failer"}, 3000), std::nullopt);
  EXPECT_EQ(run_and_capture({"absent"}, 3000), std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_and_capture({"sleeper"}, 200), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(on_search_path("talker"));
  EXPECT_FALSE(on_search_path("absent"));
}

}  // namespace
}  // namespace pv
