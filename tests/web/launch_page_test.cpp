/*
 * Tests the page file the program writes so a browser can be opened at its secret-bearing address
 * without that address appearing on a command line. The first test checks where the file goes, its
 * permissions, its HTML-escaped redirect and link, and that file and folder vanish with the
 * object. It also checks that an open run-time folder is passed over for TMPDIR. The second runs
 * the real program with a fake xdg-open that records its arguments, then compares them with the
 * secret the program prints.
 */
#include "web/launch_page.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/spawned.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace pv::testing {
namespace {

using namespace std::chrono_literals;

// Returns the permission bits, or -1 when stat fails, so -1 means the path no longer exists.
int mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Sets an environment variable for the life of the object.
class Environment {
 public:
  // The earlier value is kept so the destructor can put it back, or unset the name when there was
  // none.
  Environment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LaunchPage, IsReadableByItsOwnerOnlyAndGoesWithTheProgram) {
  TempFolder runtime, tmp;
  ::chmod(runtime.path().c_str(), 0700);
  // The ampersand, quote and less-than sign check the escaping into &amp;, &quot; and &lt; below.
  const std::string address = "http://127.0.0.1:4600/?s=0123456789abcdef&x=\"<";
  std::string path, folder;
  {
    Environment xdg("XDG_RUNTIME_DIR", runtime.path());
    LaunchPage page(address);
    path = page.path();
    folder = path.substr(0, path.rfind('/'));
    // rfind at position 0 returning 0 is a starts-with test.
    EXPECT_EQ(path.rfind(runtime.path() + "prepvant-", 0), 0u) << path;
    EXPECT_EQ(mode_of(folder), 0700);
    EXPECT_EQ(mode_of(path), 0600);
    EXPECT_EQ(runtime.read(path.substr(runtime.path().size())),
              "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n"
              "<meta name=\"referrer\" content=\"no-referrer\">\n"
              "<meta http-equiv=\"refresh\" content=\"0; "
              "url=http://127.0.0.1:4600/?s=0123456789abcdef&amp;x=&quot;&lt;\">\n"
              "<a href=\"http://127.0.0.1:4600/?s=0123456789abcdef&amp;x=&quot;&lt;\">"
              "http://127.0.0.1:4600/?s=0123456789abcdef&amp;x=&quot;&lt;</a>\n");
  }
  // The page was destroyed when its block closed, so both stats fail.
  EXPECT_EQ(mode_of(path), -1);
  EXPECT_EQ(mode_of(folder), -1);

  // A run-time folder that others may enter is not used: the temporary folder is.
  ::chmod(runtime.path().c_str(), 0755);
  Environment xdg("XDG_RUNTIME_DIR", runtime.path());
  Environment tmpdir("TMPDIR", tmp.path());
  LaunchPage page(address);
  EXPECT_EQ(page.path().rfind(tmp.path() + "prepvant-", 0), 0u) << page.path();
  EXPECT_EQ(mode_of(page.path()), 0600);
}

// The program hands the opener its launch page: nothing on a command line, which every
// user of the machine can read, holds the secret.
TEST(LaunchPage, NoSecretOnTheOpenersCommandLine) {
  TempFolder bin, runtime, work;
  ::chmod(runtime.path().c_str(), 0700);
  // Writing to a temporary name and then renaming means the test never reads a half-written
  // record.
  bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + work.path() +
                            "opened.tmp\"\nmv \"" + work.path() + "opened.tmp\" \"" + work.path() +
                            "opened\"\n");
  ::chmod((bin / "xdg-open").c_str(), 0755);
  const std::string program = std::string(PREPVANT_BINARY_DIR) + "/prepvant";
  const pid_t pid = spawn_in(work.path(), {program, "46000"},
                             {"PATH=" + bin.path() + ":/usr/bin:/bin",
                              "XDG_RUNTIME_DIR=" + runtime.path(), "HOME=" + work.path()},
                             work / "stdout");
  ASSERT_GT(pid, 0);
  // Waits at most 3000 × 10 ms, that is 30 seconds.
  for (int i = 0; i < 3000 && !work.exists("opened"); ++i) std::this_thread::sleep_for(10ms);
  const std::string opened = work.exists("opened") ? work.read("opened") : "";
  const std::string page_path = opened.substr(0, opened.find('\n'));
  const std::string page =
      page_path.empty() ? "" : runtime.read(page_path.substr(runtime.path().size()));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  const std::string out = work.read("stdout");
  const size_t s = out.find("/?s=");
  ASSERT_NE(s, std::string::npos) << out;
  // The secret is the 32 characters after "/?s=" in the printed address.
  const std::string secret = out.substr(s + 4, 32);
  // The opener received exactly one argument, the page's path.
  EXPECT_EQ(opened, page_path + "\n");
  EXPECT_EQ(page_path.rfind(runtime.path() + "prepvant-", 0), 0u) << page_path;
  EXPECT_EQ(opened.find(secret), std::string::npos);
  EXPECT_NE(page.find("/?s=" + secret), std::string::npos);
}

}  // namespace
}  // namespace pv::testing
