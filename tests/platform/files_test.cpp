/*
 * Exercises the disk file layer, the picture size reader, the settings store, the per-user folder
 * lookup and the error log against real temporary folders. Most tests build a DiskFileSystem whose
 * current and program folders are TempFolder paths, then check results both through the layer and
 * directly with POSIX calls. Failures are checked through error_of, which yields the runtime error
 * number a call raises. The settings tests reopen a store on the same folder to show what a later
 * run reads back. Some tests set HOME and XDG variables, so they depend on the process
 * environment.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/error_of.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/program_name.hpp"
#include "platform/error_log.hpp"
#include "platform/filesystem.hpp"
#include "platform/picture.hpp"
#include "platform/settings.hpp"
#include "support/fake_services.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_folder.hpp"

namespace pv {
namespace {

using testing::TempFolder;

using testing::error_of;

// A store of the program's settings file in `folder`.
FileSettingsStore settings_in(const std::string& folder,
                              FileSettingsStore::Reporter report = nullptr) {
  // Every store made here uses the program's own header, so only TheHeaderGivenMarksTheFile tries
  // a different one.
  return FileSettingsStore(folder, kProgramName.settings_header, std::move(report));
}

TEST(FileSystem, NamesAreRelativeToTheCurrentFolderAndFoundWithoutRegardToCase) {
  TempFolder cur, prog;
  DiskFileSystem fs(cur.path(), prog.path());
  EXPECT_EQ(fs.program_folder(), prog.path());
  ::mkdir((prog / "Sims").c_str(), 0755);
  prog.write("Sims/OUT.ini", "[Answer]\r\n");
  // Backslashes count as separators and each name part is matched without regard to case, so
  // "sims\out.ini" finds "Sims/OUT.ini".
  EXPECT_TRUE(fs.exists(prog.path() + "sims\\out.ini"));
  // resolve returns the name as it is stored on disk, with forward slashes.
  EXPECT_EQ(fs.resolve(prog.path() + "sims\\out.ini"), prog.path() + "Sims/OUT.ini");
  cur.write("History.46000.BOB.htm", "x");
  // A name with no folder is taken relative to the current folder, not the program folder.
  EXPECT_EQ(fs.read_all("history.46000.bob.htm"), "x");
  EXPECT_FALSE(fs.exists("missing.txt"));
  EXPECT_FALSE(fs.exists(prog.path() + "Sims"));  // a folder is not a file
  EXPECT_TRUE(fs.folder_exists(prog.path() + "sims"));
}

TEST(FileSystem, ErrorsHaveTheRuntimesNumbers) {
  TempFolder cur;
  DiskFileSystem fs(cur.path(), cur.path());
  // A missing file gives 53 but a missing folder on the path gives 76, for reads and writes alike.
  EXPECT_EQ(error_of([&] { fs.read_all("nothing.txt"); }), 53);
  EXPECT_EQ(error_of([&] { fs.read_all("no/such/folder.txt"); }), 76);
  EXPECT_EQ(error_of([&] { fs.write_all("no/such/folder.txt", "x"); }), 76);
  EXPECT_EQ(error_of([&] { fs.remove("nothing.txt"); }), 53);
}

TEST(FileSystem, LinesEndWithCrLfAndAreReadWhateverTheirEnds) {
  TempFolder cur;
  DiskFileSystem fs(cur.path(), cur.path());
  fs.write_all("a.txt", join_lines({"one", "", "three"}));
  EXPECT_EQ(cur.read("a.txt"), "one\r\n\r\nthree\r\n");
  append_line(fs, "a.txt", "four");
  EXPECT_EQ(read_lines(fs, "a.txt"), (std::vector<std::string>{"one", "", "three", "four"}));
  // A lone CR, a lone LF and a CR LF each end one line, and a last line without an end still
  // counts.
  EXPECT_EQ(split_lines("a\rb\nc\r\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // An empty text gives no lines at all, not one empty line.
  EXPECT_EQ(split_lines(""), std::vector<std::string>{});
}

TEST(FileSystem, AtomicReplaceLeavesNoTemporaryFileAndReadOnlyFoldersRefuse) {
  TempFolder cur;
  FakeFileSystem fs(cur.path(), cur.path());
  fs.write_all("r.txt", "old");
  fs.replace_atomic("r.txt", "new");
  EXPECT_EQ(cur.read("r.txt"), "new");
  // The fake refuses writes under this folder, so both an atomic replace and an append fail with
  // 75.
  fs.deny_writes_in(cur.path());
  EXPECT_EQ(error_of([&] { fs.replace_atomic("r.txt", "newer"); }), 75);
  EXPECT_EQ(error_of([&] { append_line(fs, "error.log", "x"); }), 75);
  // The refused replace left the earlier contents in place, and the refused append created no log.
  EXPECT_EQ(cur.read("r.txt"), "new");
  EXPECT_FALSE(cur.exists("error.log"));
}

std::vector<std::string> entries_of(const TempFolder& folder) {
  std::vector<std::string> names;
  // opendir's result is not checked, so this helper expects a folder that exists.
  DIR* dir = ::opendir(folder.path().c_str());
  while (const dirent* e = ::readdir(dir))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  ::closedir(dir);
  // Sorted so the expected lists below can be written in name order.
  std::sort(names.begin(), names.end());
  return names;
}

// A link planted where an earlier version put its temporary file, a write that fails
// half-way and a rename that fails: no other file changes, and no temporary file stays.
// The temporary is made as every new file is: not through a link, not over a file there.
TEST(FileSystem, AtomicReplaceNeverFollowsAPlantedLinkAndCleansUpAfterAFailure) {
  TempFolder cur, other;
  DiskFileSystem fs(cur.path(), cur.path());
  other.write("victim.txt", "precious");
  // A link in the current folder points at a file in another folder, to see whether creating a
  // file follows it.
  ASSERT_EQ(::symlink((other / "victim.txt").c_str(), (cur / "planted").c_str()), 0);
  cur.write("there", "first");
  // create_new_file refuses both a name held by a link and a name held by a regular file, and
  // neither target changes.
  EXPECT_FALSE(create_new_file(cur / "planted", 0644).valid());
  EXPECT_FALSE(create_new_file(cur / "there", 0644).valid());
  EXPECT_EQ(other.read("victim.txt"), "precious");
  EXPECT_EQ(cur.read("there"), "first");
  EXPECT_TRUE(create_new_file(cur / "new", 0644).valid());
  ASSERT_EQ(::unlink((cur / "planted").c_str()), 0);
  ASSERT_EQ(::unlink((cur / "there").c_str()), 0);
  ASSERT_EQ(::unlink((cur / "new").c_str()), 0);
  // The name a temporary would get if it were built from the file name and process id; a link to
  // the victim is planted there.
  const std::string predictable = "results.txt.tmp" + std::to_string(::getpid());
  ASSERT_EQ(::symlink((other / "victim.txt").c_str(), (cur / predictable).c_str()), 0);
  fs.replace_atomic("results.txt", "new results");
  EXPECT_EQ(cur.read("results.txt"), "new results");
  EXPECT_EQ(other.read("victim.txt"), "precious");
  // The link is left alone and no other temporary stays: the folder holds only the result and the
  // planted link.
  EXPECT_EQ(entries_of(cur), (std::vector<std::string>{"results.txt", predictable}));

  {
    // While this limit is in scope a write longer than four bytes is expected to stop part way, so
    // the replace fails with 75.
    testing::FileSizeLimit full(4);
    EXPECT_EQ(error_of([&] { fs.replace_atomic("results.txt", "longer than four bytes"); }), 75);
  }
  // The failed replace left the earlier contents whole.
  EXPECT_EQ(cur.read("results.txt"), "new results");
  ASSERT_EQ(::mkdir((cur / "folder").c_str(), 0755), 0);
  cur.write("folder/inside", "x");
  // Replacing a non-empty folder with a file must fail; only a non-zero error is required.
  EXPECT_NE(error_of([&] { fs.replace_atomic("folder", "over a folder"); }), 0);
  // Neither failure left a temporary file behind.
  EXPECT_EQ(entries_of(cur), (std::vector<std::string>{"folder", "results.txt", predictable}));
}

TEST(FileSystem, StaleTemporaryFilesAreSweptAndNothingElse) {
  TempFolder cur, other;
  other.write("victim.pvtmp-0123456789abcdef", "precious");
  const std::vector<std::string> names = {
      ".results.txt.pvtmp-0123456789abcdef",  // stale: swept
      ".settings.pvtmp-fedcba9876543210",     // stale: swept
      ".young.pvtmp-00000000000000ff",        // another run's, still being written
      "notes.pvtmp-0123",                     // not one of ours
      "mine.pvtmp-0123456789ABCDEF",          // not one of ours
      "results.txt",
  };
  for (const std::string& n : names) cur.write(n, "x");
  // Access and change times one hour back, applied to every name but the young one, which keeps
  // the time it was just written.
  const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  for (const std::string& n : names)
    if (n != ".young.pvtmp-00000000000000ff") ::utimensat(AT_FDCWD, (cur / n).c_str(), old, 0);
  // A link with a matching name is listed as kept, and the file it points at must stay untouched.
  ASSERT_EQ(::symlink((other / "victim.pvtmp-0123456789abcdef").c_str(),
                      (cur / "link.pvtmp-0123456789abcdef").c_str()),
            0);
  sweep_temporary_files(cur.path());
  // Only the two aged dotted names with a sixteen-digit lowercase suffix are gone; the young one,
  // the short suffix, the uppercase suffix, the link and the plain file all remain.
  EXPECT_EQ(
      entries_of(cur),
      (std::vector<std::string>{".young.pvtmp-00000000000000ff", "link.pvtmp-0123456789abcdef",
                                "mine.pvtmp-0123456789ABCDEF", "notes.pvtmp-0123", "results.txt"}));
  EXPECT_EQ(other.read("victim.pvtmp-0123456789abcdef"), "precious");
}

// A NUL would cut the name short where the system reads it: "results.txt\0.jpg" is not
// "results.txt".
TEST(FileSystem, ANameWithANulIsRefused) {
  TempFolder cur;
  DiskFileSystem fs(cur.path(), cur.path());
  cur.write("results.txt", "private");
  // The length 16 keeps the NUL and the ".jpg" after it in the string.
  const std::string nul("results.txt\0.jpg", 16);
  // The probes answer false instead of finding "results.txt".
  EXPECT_FALSE(fs.exists(nul));
  EXPECT_FALSE(fs.folder_exists(std::string("x\0", 2)));
  // Each operation on a name with a NUL raises 52 instead of reaching the file before the NUL.
  EXPECT_EQ(error_of([&] { fs.read_all(nul); }), 52);
  EXPECT_EQ(error_of([&] { fs.write_all(nul, "gone"); }), 52);
  EXPECT_EQ(error_of([&] { fs.append(nul, "more"); }), 52);
  EXPECT_EQ(error_of([&] { fs.replace_atomic(nul, "gone"); }), 52);
  EXPECT_EQ(error_of([&] { fs.remove(nul); }), 52);
  EXPECT_EQ(error_of([&] { fs.make_folder(std::string("new\0er", 6)); }), 52);
  EXPECT_EQ(cur.read("results.txt"), "private");
  // Nothing was written, appended, made or removed.
  EXPECT_EQ(entries_of(cur), std::vector<std::string>{"results.txt"});
}

TEST(Pictures, SizesAreReadFromTheFileAndOtherFilesAreRefused) {
  TempFolder cur;
  DiskFileSystem fs(cur.path(), cur.path());
  // A PNG signature and IHDR header with the picture's width and height; no image data follows, so
  // only the header is read.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x45\0\0\0\x2d", 24);
  cur.write("b.png", png);
  // The upper-case name finds "b.png", as file names are matched without regard to case.
  const Picture p = load_picture(fs, "B.PNG");
  EXPECT_EQ(p.width_pixels, 69);
  EXPECT_EQ(p.height_pixels, 45);
  cur.write("c.jpg", "not a picture");
  // A file that is not a picture gives 481, and a missing one gives 53.
  EXPECT_EQ(error_of([&] { load_picture(fs, "c.jpg"); }), 481);
  EXPECT_EQ(error_of([&] { load_picture(fs, "d.jpg"); }), 53);
}

TEST(SettingsStore, ValuesSurviveARestartExactly) {
  TempFolder config;
  // Leading and trailing spaces, a tab, a backslash, a CR LF and non-ASCII bytes, all of which
  // must come back unchanged.
  const std::string tricky = "  lead\tand \\ trail \r\nline2 \xE2\x80\x99 ";
  {
    FileSettingsStore store = settings_in(config.path() + "prepvant");
    store.save("veltotest", "stuff", "student", tricky);
    store.save("velto", "46000", "num_times", "3");
    // Section, key and name are matched without regard to case, so this overwrites the first save.
    store.save("VELTOTEST", "Stuff", "STUDENT", tricky + "x");  // the same key
  }
  // A new store on the same folder reads only what the first store wrote to the file.
  FileSettingsStore again = settings_in(config.path() + "prepvant");
  EXPECT_EQ(again.get("veltotest", "stuff", "student", ""), tricky + "x");
  EXPECT_EQ(again.get("Velto", "46000", "Num_Times", ""), "3");
  EXPECT_EQ(again.get("velto", "46000", "missing", "dflt"), "dflt");
  // A remove is written at once: the store opened next no longer finds the value and gives the
  // default.
  again.remove("velto", "46000", "num_times");
  EXPECT_EQ(settings_in(config.path() + "prepvant").get("velto", "46000", "num_times", "0"), "0");
}

TEST(SettingsStore, ADamagedFileGivesTheDefaultsIsReportedAndKeptAside) {
  TempFolder config;
  ::mkdir((config / "prepvant").c_str(), 0700);
  // Each damage on a line after a good one: none of the file's values is taken.
  for (const std::string damage :
       {"broken line without tabs", "\tstuff\tx\t1", "veltotest\t\tx\t1", "veltotest\tstuff\t\t1",
        "veltotest\tstuff\tx\tbad \\q escape", "no\tline\tend\t1"}) {
    // Only the last damage is written without a final line end, so a missing end on the last line
    // counts as damage.
    const bool ends = damage.find("no\tline") == std::string::npos;
    config.write("prepvant/settings",
                 "prepvant settings 1\nvelto\t46000\tnum_times\t3\n" + damage + (ends ? "\n" : ""));
    std::vector<std::string> reports;
    FileSettingsStore damaged =
        settings_in(config / "prepvant", [&](const std::string& m) { reports.push_back(m); });
    EXPECT_EQ(damaged.get("velto", "46000", "num_times", "none"), "none") << damage;
    // Exactly one report per load, naming the file's full path.
    EXPECT_EQ(reports, std::vector<std::string>{"damaged settings file " + config.path() +
                                                "prepvant/settings"})
        << damage;
  }
  std::vector<std::string> reports;
  FileSettingsStore store =
      settings_in(config.path() + "prepvant", [&](const std::string& m) { reports.push_back(m); });
  // Loading a damaged file reports it once, and the get after the load adds no report.
  EXPECT_EQ(store.get("veltotest", "stuff", "x", "default"), "default");
  EXPECT_EQ(reports.size(), 1u);
  store.save("veltotest", "stuff", "x", "1");
  // The first save moves the damaged file aside to "settings.damaged" before writing a fresh one.
  EXPECT_TRUE(config.exists("prepvant/settings.damaged"));
  EXPECT_EQ(settings_in(config.path() + "prepvant").get("veltotest", "stuff", "x", ""), "1");
  // Binary bytes, including a NUL, are damage like any other, and give the defaults.
  config.write("prepvant/settings", std::string("\0\xff garbage", 10));
  EXPECT_EQ(settings_in(config.path() + "prepvant").get("a", "b", "c", "d"), "d");
}

TEST(SettingsStore, AFailedSaveRaisesAndKeepsTheOldValue) {
  TempFolder config;
  config.write("blocker", "a file where the folder should be");
  // "blocker" is a regular file, so the settings folder under it cannot be made.
  FileSettingsStore store = settings_in(config.path() + "blocker/prepvant");
  EXPECT_EQ(error_of([&] { store.save("a", "b", "c", "d"); }), 75);
  // The failed save left no value in the store, so the default given comes back.
  EXPECT_EQ(store.get("a", "b", "c", "old"), "old");
}

// A value too long to keep is refused on a save and left out on a read; the file that held
// it is kept aside, and every later save rewrites only what is kept.
TEST(SettingsStore, AValueOverTheCapIsRefusedAndLeftOutOfAFile) {
  TempFolder config;
  const std::string folder = config.path() + "prepvant";
  const std::string longest(kSettingsValueBytes, 'x');
  {
    FileSettingsStore store = settings_in(folder);
    store.save("velto", "46000", "name", longest);
    // Used only as a flag that the catch block ran.
    const RuntimeError* refused = nullptr;
    try {
      store.save("velto", "46000", "name", longest + "x");
    } catch (const RuntimeError& e) {
      refused = &e;
      EXPECT_EQ(e.number, 75);
      // The message gives the cap, 65536 bytes, and the save raises 75.
      EXPECT_NE(e.description.find("at most 65536"), std::string::npos) << e.description;
    }
    EXPECT_NE(refused, nullptr);
    // A value exactly at the cap is kept and the refused one did not replace it.
    EXPECT_EQ(store.get("velto", "46000", "name"), longest);
  }
  EXPECT_EQ(settings_in(folder).get("velto", "46000", "name"), longest);  // read back whole
  // A file holding one value a byte over the cap, followed by a good line.
  config.write("prepvant/settings", "prepvant settings 1\nvelto\t46000\tbig\t" +
                                        std::string(kSettingsValueBytes + 1, 'y') +
                                        "\nvelto\t46000\tnum_times\t3\n");
  std::vector<std::string> reports;
  FileSettingsStore store =
      settings_in(folder, [&](const std::string& m) { reports.push_back(m); });
  // Only the over-long value is left out; the good line after it is still read.
  EXPECT_EQ(store.get("velto", "46000", "big", "none"), "none");
  EXPECT_EQ(store.get("velto", "46000", "num_times"), "3");
  ASSERT_EQ(reports.size(), 1u);
  // The report names the dropped value as section, key and name joined with backslashes.
  EXPECT_NE(reports[0].find("velto\\46000\\big"), std::string::npos) << reports[0];
  store.save("velto", "46000", "num_times", "4");
  // The save kept the whole old file aside, over-long value included.
  EXPECT_GT(config.read("prepvant/settings.damaged").size(), kSettingsValueBytes);
  // The rewritten file holds only the header and the value kept.
  EXPECT_LT(config.read("prepvant/settings").size(), 100u);
}

// No save makes a file larger than the store reads; one larger, planted or grown elsewhere,
// is not read at all: it gives the defaults, is reported and is kept aside on a save.
TEST(SettingsStore, TheWholeFileIsBoundedOnSaveAndOnRead) {
  TempFolder config;
  const std::string folder = config.path() + "prepvant";
  const std::string big(kSettingsValueBytes, 'v');
  {
    FileSettingsStore store = settings_in(folder);
    int saved = 0;
    for (int k = 0; k < 20; ++k) {
      try {
        store.save("velto", "46000", "k" + std::to_string(k), big);
        ++saved;
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 75);
        EXPECT_NE(e.description.find("at most 1048576"), std::string::npos) << e.description;
      }
    }
    // With 65536-byte values, fifteen take 983040 bytes and fit under 1048576 with their lines;
    // sixteen take all 1048576 before names and tabs, so every save from k15 on raises 75.
    EXPECT_EQ(saved, 15);  // fifteen such values and their names fit in 1 MiB, sixteen do not
    EXPECT_EQ(store.get("velto", "46000", "k15", "none"), "none");
  }
  EXPECT_LE(config.read("prepvant/settings").size(), kSettingsFileBytes);
  // The values saved before the cap was reached all survive a reload.
  EXPECT_EQ(settings_in(folder).get("velto", "46000", "k14"), big);

  std::string planted = "prepvant settings 1\n";
  // Seventeen such values make 1114112 bytes of values alone, over 1048576.
  for (int k = 0; k < 17; ++k) planted += "velto\t46000\tk" + std::to_string(k) + "\t" + big + "\n";
  config.write("prepvant/settings", planted);
  std::vector<std::string> reports;
  FileSettingsStore store =
      settings_in(folder, [&](const std::string& m) { reports.push_back(m); });
  // A file over the cap is not read at all, so even its first value gives the default.
  EXPECT_EQ(store.get("velto", "46000", "k0", "none"), "none");
  EXPECT_EQ(reports, std::vector<std::string>{"settings file larger than 1048576 bytes not read: " +
                                              folder + "/settings (kept aside on the next save)"});
  store.save("velto", "46000", "num_times", "1");
  // The oversized file is moved aside byte for byte, and the new file starts from nothing.
  EXPECT_EQ(config.read("prepvant/settings.damaged"), planted);
  EXPECT_EQ(config.read("prepvant/settings"), "prepvant settings 1\nvelto\t46000\tnum_times\t1\n");
}

TEST(SettingsStore, TheFolderFollowsXdgConfigHome) {
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  // An absolute XDG_CONFIG_HOME is used with the given folder name and a trailing slash.
  EXPECT_EQ(FileSettingsStore::default_folder(kProgramName.folder), "/tmp/xdg-test/prepvant/");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  // Without XDG_CONFIG_HOME the folder falls back to HOME's ".config".
  EXPECT_EQ(FileSettingsStore::default_folder(kProgramName.folder), "/home/u/.config/prepvant/");
}

// The per-user folders are named by the caller; an XDG variable counts only when absolute.
TEST(ProgramFolders, LieInTheUsersFoldersUnderTheNameGiven) {
  // HOME is saved here and put back after the loop, since the cases set it.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const struct {
    const char* variable;
    const char* value;
    std::string (*folder)(std::string_view);
    const char* expected;
  } cases[] = {
      {"XDG_CONFIG_HOME", "/tmp/xdg", &FileSettingsStore::default_folder, "/tmp/xdg/other/"},
      {"XDG_CONFIG_HOME", "rel", &FileSettingsStore::default_folder, "/home/u/.config/other/"},
      {"XDG_CONFIG_HOME", nullptr, &FileSettingsStore::default_folder, "/home/u/.config/other/"},
      {"XDG_CACHE_HOME", "/tmp/xdg", &DiskFileSystem::default_cache_folder, "/tmp/xdg/other/"},
      {"XDG_CACHE_HOME", "", &DiskFileSystem::default_cache_folder, "/home/u/.cache/other/"},
      {"XDG_CACHE_HOME", nullptr, &DiskFileSystem::default_cache_folder, "/home/u/.cache/other/"},
  };
  ::setenv("HOME", "/home/u", 1);
  for (const auto& c : cases) {
    if (c.value != nullptr)
      ::setenv(c.variable, c.value, 1);
    else
      ::unsetenv(c.variable);
    // Each case names the variable and value it used, with "-" meaning unset.
    EXPECT_EQ(c.folder("other"), c.expected) << c.variable << "=" << (c.value ? c.value : "-");
    ::unsetenv(c.variable);
  }
  ::setenv("HOME", home.c_str(), 1);
}

// The header given is what a file must start with and what a save writes first: another
// program's file is damaged to this one and is kept aside.
TEST(SettingsStore, TheHeaderGivenMarksTheFile) {
  TempFolder config;
  ::mkdir((config / "p").c_str(), 0700);
  config.write("p/settings", "prepvant settings 1\nvelto\t46000\tnum_times\t3\n");
  EXPECT_EQ(settings_in(config / "p").get("velto", "46000", "num_times"), "3");
  int reports = 0;
  // A store given another header reads the same file as damaged and reports it once.
  FileSettingsStore other(config / "p", "other settings 1", [&](const std::string&) { ++reports; });
  EXPECT_EQ(other.get("velto", "46000", "num_times", "none"), "none");
  EXPECT_EQ(reports, 1);
  other.save("velto", "46000", "num_times", "4");
  // The save writes the store's own header first.
  EXPECT_EQ(config.read("p/settings"), "other settings 1\nvelto\t46000\tnum_times\t4\n");
  EXPECT_EQ(config.read("p/settings.damaged"), "prepvant settings 1\nvelto\t46000\tnum_times\t3\n");
}

// A log that cannot be written says so once, naming the lost current folder; lines that
// can be written again go on being written.
TEST(ErrorLog, ALostLogIsReportedOnceAndNamesAVanishedCurrentFolder) {
  TempFolder parent;
  // The folder name ends in a slash, so it can be joined directly to "error.log" below.
  const std::string folder = parent / "run/";
  ::mkdir(folder.c_str(), 0700);
  DiskFileSystem fs(folder, parent.path());
  FakeClock clock;
  ErrorLog log(fs, clock);
  std::vector<std::string> notices;
  log.report_loss_to([&](const std::string& text) { notices.push_back(text); });
  log.append("Form_Load()", "quest3.frm", RuntimeError(9));
  // A log line written while the folder exists makes the log file, and no notice is given.
  EXPECT_TRUE(parent.exists("run/error.log"));
  EXPECT_TRUE(notices.empty());

  ::unlink((folder + "error.log").c_str());
  ASSERT_EQ(::rmdir(folder.c_str()), 0);
  // Three failed appends after the current folder is removed give a single notice.
  for (int i = 0; i < 3; ++i) log.append("Form_Load()", "quest3.frm", RuntimeError(9));
  ASSERT_EQ(notices.size(), 1u);
  // The notice names the vanished current folder as it was given.
  EXPECT_EQ(notices[0], "The current folder " + folder +
                            " no longer exists: error-log lines are not being written.");

  ::mkdir(folder.c_str(), 0700);
  // Once the folder is back, appends write the log again and no further notice is given.
  log.append("Form_Load()", "quest3.frm", RuntimeError(9));
  EXPECT_TRUE(parent.exists("run/error.log"));
  EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
}  // namespace pv
