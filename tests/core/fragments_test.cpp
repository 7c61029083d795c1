/*
 * Checks how the program reads result values from out.ini, how it asks the media service to play a
 * file, and the exact text of two fixed page fragments. The IniResults fixture gives each test a
 * fresh TestProgram whose program folder starts without out.ini. Its read() helper looks a key up
 * through read_out_ini with an empty token. Tests then write out.ini in the program folder and
 * compare what comes back. That is either the value, or the path of the file that was looked for
 * when nothing matches.
 */
#include "core/fragments.hpp"

#include <gtest/gtest.h>

#include "platform/filesystem.hpp"
#include "support/test_program.hpp"

namespace pv {
namespace {

using testing::TestProgram;

class IniResults : public ::testing::Test {
 protected:
  // The path every read falls back to once out.ini exists in the program folder but holds no
  // match.
  std::string out_ini() { return t.program_folder.path() + "out.ini"; }
  std::string read(const std::string& section, const std::string& key) {
    // The files these tests write carry no [exercise] section, so an empty token is passed.
    return read_out_ini(t.sys(), section, key, "");
  }
  TestProgram t;
};

TEST_F(IniResults, ValuesAsTheExercisePrograms) {
  // One file mixes the forms a value can take: a padded key and value, an empty value, double and
  // single quotes, an unclosed quote, and a second section with a padded key.
  t.program_folder.write("out.ini",
                         "[Answer]\r\nresult=Success\r\nspaced =   Success  \r\nempty=\r\n"
                         "quoted=\"  two words \"\r\nsingle='x'\r\nhalf=\"x\r\n[general]\r\n"
                         "Hostname = Router1\r\n");
  EXPECT_EQ(read("Answer", "result"), "Success");
  EXPECT_EQ(read("Answer", "spaced"), "Success");
  EXPECT_EQ(read("Answer", "empty"), "");
  EXPECT_EQ(read("Answer", "quoted"), "two words ");  // the buffer keeps a quoted trailing blank
  EXPECT_EQ(read("Answer", "single"), "x");
  // An opening quote without a closing one stays in the value as text.
  EXPECT_EQ(read("Answer", "half"), "\"x");
  // Section and key names match whatever their letter case.
  EXPECT_EQ(read("ANSWER", "RESULT"), "Success");
  EXPECT_EQ(read("general", "hostname"), "Router1");
}

TEST_F(IniResults, MissingFileSectionOrKeyGivesThePath) {
  EXPECT_EQ(read("Answer", "result"), "out.ini");  // in neither folder: the current folder's
  const std::string path = out_ini();
  // The fallback path is cut to 59 characters like any value (see the long folder below), so these
  // comparisons need a path that fits whole.
  ASSERT_LE(path.size(), 59u);
  t.program_folder.write("out.ini", "[Answer]\r\nresult=Success\r\n");
  // A missing section, a missing key, or a key that sits only in another section all give the
  // path.
  EXPECT_EQ(read("Other", "result"), path);
  EXPECT_EQ(read("Answer", "other"), path);
  EXPECT_EQ(read("general", "result"), path);
  // A result of another showing of the task reads as none.
  t.program_folder.write("out.ini", "[Answer]\r\nresult=Success\r\n[exercise]\r\ntoken=ab\r\n");
  // The token in [exercise] must equal the one asked for: "cd" against "ab" reads as no result,
  // "ab" gives the value.
  EXPECT_EQ(read_out_ini(t.sys(), "Answer", "result", "cd"), path);
  EXPECT_EQ(read_out_ini(t.sys(), "Answer", "result", "ab"), "Success");
}

TEST_F(IniResults, LongTextsAreCutTo59Characters) {
  const std::string long_value(80, 'v');
  t.program_folder.write("out.ini", "[Answer]\nresult=" + long_value + "\n");
  // 80 characters come back as the first 59.
  EXPECT_EQ(read("Answer", "result"), std::string(59, 'v'));
  t.program_folder.write("out.ini", "[Answer]\nresult=" + std::string(58, 'v') + "é\n");
  // 58 characters plus é come back whole although é takes more than one byte, so the limit counts
  // characters.
  EXPECT_EQ(read("Answer", "result"), std::string(58, 'v') + "é");

  const std::string folder = t.current.path() + std::string(70, 'f') + "/";
  make_folders(*t.files, folder);
  const std::string file = folder + "Sims\\OUT.ini";
  // The 70-character folder name makes the looked-for path longer than 59. No file exists there,
  // so the path itself comes back, cut to its first 59 characters.
  EXPECT_EQ(read_ini_value(t.sys(), "Answer", "result", file), file.substr(0, 59));
}

TEST_F(IniResults, LineEndsOfEveryKind) {
  // A comment line before the section checks that each line ending also separates ordinary lines.
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    t.program_folder.write("out.ini",
                           "; verdict" + end + "[Answer]" + end + "result=Success" + end);
    // On failure this prints 13 or 10, telling which ending broke.
    EXPECT_EQ(read("Answer", "result"), "Success") << static_cast<int>(end[0]);
  }
}

TEST_F(IniResults, FileRewrittenBetweenReadsIsReadAgain) {
  t.program_folder.write("out.ini", "[Answer]\r\nresult=Failure\r\n");
  EXPECT_EQ(read("Answer", "result"), "Failure");
  t.program_folder.write("out.ini", "[Answer]\r\nresult=Success\r\n");
  // Nothing is cached between reads: the rewritten file's new value is returned.
  EXPECT_EQ(read("Answer", "result"), "Success");
}

TEST_F(IniResults, SimsFileFoundWhateverItsLetterCase) {
  make_folders(*t.files, t.program_folder / "Sims");
  t.program_folder.write("Sims/OUT.ini", "[answer]\r\nRESULT=Success\r\n");
  // The file is written as Sims/OUT.ini with lower-case names inside, yet a backslash path in
  // other letter cases finds it.
  EXPECT_EQ(read_ini_value(t.sys(), "Answer", "result", t.program_folder / "sims\\out.ini"),
            "Success");
}

TEST(PlayMedia, SendsThePlayCommandUnquoted) {
  TestProgram t;
  t.media->result = 275;  // refused: nothing is shown
  play_media(t.sys(), "tutor videos/lesson 1.wmv");
  ASSERT_EQ(t.media->commands.size(), 1u);
  // The path goes in unquoted despite its spaces, followed by two blanks.
  EXPECT_EQ(t.media->commands[0], "play tutor videos/lesson 1.wmv  ");
  // A refused play shows no message to the user.
  EXPECT_TRUE(t.dialogs->messages.empty());
}

TEST(PageFragments, MediaPlayerBlock) {
  // A URL, text with quotes, ampersand and angle brackets, and an empty name: each is put in
  // verbatim, with nothing escaped.
  for (const std::string file : {"http://example.org/a.wmv", "say \"hi\" & <go>.avi", ""}) {
    EXPECT_EQ(media_player_html(file),
              "<center>\r\n"
              "<object classid=\"clsid:22D6F312-B0F6-11D0-94AB-0080C74C7E95\" "
              "id=\"MediaPlayer1\">\r\n"
              "  <param name=\"AutoStart\" value=\"0\">\r\n"
              "  <param name=\"Filename\" value=\"" +
                  file +
                  "\">\r\n"
                  "</object>\r\n"
                  "</center>\r\n");
  }
}

TEST(PageFragments, NoSelectScriptShape) {
  const std::string s = no_select_script();
  // Each call yields the same text.
  EXPECT_EQ(s, no_select_script());
  EXPECT_EQ(s.size(), 1155u);
  const auto lines = split_lines(s);
  // 65 pieces, the last empty because the text ends with CR LF.
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_EQ(join_lines(lines), s);  // every line ends with CR LF, no stray CR or LF
  EXPECT_EQ(lines[0], "<script language=JavaScript>");
  EXPECT_EQ(lines[1], "<!--");
  EXPECT_EQ(lines[63], "</script>");
  EXPECT_EQ(lines[64], "");
  // The script opens a second block; the lines just before it close the first block and its HTML
  // comment.
  const auto second = std::find(lines.begin(), lines.end(), "<script language='JavaScript1.2'>");
  ASSERT_NE(second, lines.end());
  EXPECT_EQ(*(second - 1), "</script>");
  EXPECT_EQ(*(second - 2), "// -->");
  for (const char* part :
       {"\"Function Disabled!\"", "event.button == 2", "e.which == 2 || e.which == 3",
        "window.onerror =", "document.captureEvents(Event.MOUSEDOWN);",
        "document.all && !document.getElementById", "document.oncontextmenu =",
        "document.onselectstart =", "if (window.sidebar)", "document.onclick ="})
    EXPECT_NE(s.find(part), std::string::npos) << part;
  // The message is never shown.
  for (const auto& line : lines)
    if (line.find("alert(") != std::string::npos) {
      // Each alert( call sits behind // as the first non-blank text on its line, so it never runs.
      EXPECT_EQ(line.find("//"), line.find_first_not_of(' '));
    }
}

}  // namespace
}  // namespace pv
