// The router simulator program driven through its request side, as its page drives it.
#include "exercises/sim_program.hpp"

#include <gtest/gtest.h>

#include "exercises/exercise_fixture.hpp"
#include "support/exercise_events.hpp"

namespace pv::testing {
namespace {

using exercises::SimProgram;
using exercises::state_text;

// The console text as the page receives it; the conversion to std::string expects the "screen"
// field to be a string.
std::string screen(const SimProgram& p) {
  return p.state()["screen"];
}

// Runs once with the program folder writable and once with writes there denied. In the second run
// out.ini must land in the current folder instead, and in neither run in the other folder.
TEST(SimProgram, ATaskTypedInIsWrittenAtDoneWhereItCanBe) {
  for (const bool read_only : {false, true}) {
    SimTask t;
    if (read_only) t.files.deny_writes_in(t.program.path());
    SimProgram p("", t.files);
    ASSERT_EQ(p.state()["status"], "ready") << p.state()["message"];
    EXPECT_EQ(p.state()["task"], "Name the switch Access1.");
    EXPECT_EQ(p.state()["prompt"], "Switch>");
    // "en" and "conf t" are taken as abbreviations, so the prompt moves straight to global
    // configuration.
    p.handle(typed({"en", "conf t"}));
    EXPECT_EQ(p.state()["prompt"], "Switch(config)#");
    // Completing "hostn" fills the edit line with "hostname " and sets the edit's seq to 1.
    p.handle(sim_event("complete", "hostn"));
    EXPECT_EQ(p.state()["edit"]["text"], "hostname ");
    EXPECT_EQ(p.state()["edit"]["seq"], 1);
    // Help leaves the edit text as it was and echoes the line with a '?' on the screen.
    p.handle(sim_event("help", "hostname "));
    EXPECT_EQ(p.state()["edit"]["text"], "hostname ");
    EXPECT_NE(screen(p).find("Switch(config)#hostname ?\n"), std::string::npos);
    p.handle(typed({"hostname Access1"}));
    p.handle(sim_event("ctrl_z"));
    EXPECT_EQ(p.state()["prompt"], "Access1#");
    // History holds the lines as typed, abbreviations included, and not the Ctrl-Z.
    EXPECT_EQ(p.state()["history"], nlohmann::json::array({"en", "conf t", "hostname Access1"}));
    EXPECT_NE(screen(p).find("Switch(config)#hostname Access1\nAccess1(config)#^Z\n"),
              std::string::npos);
    // The model transcript is shown only after a showme event asks for it.
    EXPECT_EQ(p.state()["showme"], "");
    p.handle(sim_event("showme"));
    EXPECT_EQ(p.state()["showme"],
              "Switch>enable\nSwitch#configure terminal\nSwitch(config)#hostname Access1");
    // Nothing is written before Done.
    EXPECT_FALSE(t.written());
    p.handle(sim_event("done"));
    ASSERT_TRUE(p.saved()) << p.state()["message"];
    EXPECT_EQ(p.state()["message"], "Your work is saved. Return to the test and click Next.");
    // Reads the output from whichever folder the run could write to.
    const std::string ini = (read_only ? t.current : t.program).read("out.ini");
    EXPECT_TRUE(ini.starts_with("[exercise]\r\n")) << ini;  // the token first
    EXPECT_NE(ini.find("\r\n[general]\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nhostname=Access1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("executed_hostname_access1=true"), std::string::npos) << ini;
    EXPECT_EQ((read_only ? t.program : t.current).exists("out.ini"), false);
    // The file must come out byte for byte the same after more typing and finish(), so nothing
    // after Done reaches it.
    p.handle(typed({"hostname Other"}));  // after Done the console takes nothing more
    p.finish();
    EXPECT_EQ((read_only ? t.current : t.program).read("out.ini"), ini);
  }
}

TEST(SimProgram, ResetRestoresTheStartingDeviceAndClosingTheTabKeepsTheWork) {
  SimTask t;
  SimProgram p("3550", t.files);
  p.handle(typed({"enable", "configure terminal", "hostname Core"}));
  p.handle(sim_event("reset"));
  EXPECT_EQ(p.state()["prompt"], "Switch>");
  EXPECT_EQ(screen(p), "");
  EXPECT_EQ(p.state()["message"], "The device is back at its starting configuration.");
  p.handle(sim_event("close"));  // written, and a reloaded page types on
  // The hostname typed before the reset must not reach the file written at close.
  EXPECT_EQ(t.program.read("out.ini").find("Core"), std::string::npos);
  EXPECT_EQ(p.state()["status"], "ready");
  p.handle(typed({"enable", "configure terminal", "hostname Edge"}));
  p.finish();
  ASSERT_TRUE(p.saved());
  EXPECT_NE(t.program.read("out.ini").find("hostname=Edge"), std::string::npos);
}

// Without a transcript the lab gives the device; a blank task file still opens the console.
TEST(SimProgram, TheStartingDeviceComesFromTheTranscriptElseTheLab) {
  // A lab name, the model transcript text (null for none) and the prompt the console should open
  // with.
  struct Case {
    const char* lab;
    const char* model;
    const char* prompt;
  };
  // Lines of 30,000 letters before the first prompt.
  const std::string letters(30000, 'a'),
      long_lines = letters + "\r\n" + letters + " >\r\nR9#show ip route\r\n";
  for (const Case c :
       {Case{"", "Intro text\r\nDS2#show vlan\r\n", "DS2#"}, Case{"2950", nullptr, "Switch>"},
        Case{"", long_lines.c_str(), "R9#"}, Case{"basicip", "", "Router>"},
        Case{"", "R1(config)#hostname R2\r\n", "R1(config)#"}}) {
    SimTask t(kSimTask, c.model);
    SimProgram p(c.lab, t.files);
    EXPECT_EQ(p.state()["prompt"], c.prompt) << c.lab;
    p.handle(sim_event("showme"));
    // Only a missing or empty transcript gets the no-transcript message.
    if (c.model == nullptr || *c.model == 0) {
      EXPECT_EQ(p.state()["showme"], "This task has no model transcript.");
    }
  }
}

// The console knows the lab's device and, from the transcript, where the task puts each
// setting: an address on a switch port waits for "no switchport", and one on another port
// does not count.
TEST(SimProgram, TheLabAndTheTranscriptDecideWhatCounts) {
  // The model turns fa0/1 into a routed port and then addresses it.
  SimTask t(kSimTask,
            "Switch>enable\r\nSwitch#configure terminal\r\nSwitch(config)#interface fa0/1\r\n"
            "Switch(config-if)#no switchport\r\n"
            "Switch(config-if)#ip address 10.0.0.1 255.255.255.0\r\n");
  SimProgram p("3550", t.files);
  // The address on fa0/2 is on a port the model does not use. The one on fa0/1 comes before "no
  // switchport" and is refused.
  p.handle(typed({"en", "conf t", "interface fa0/2", "no switchport",
                  "ip address 10.0.0.1 255.255.255.0", "interface fa0/1",
                  "ip address 10.0.0.1 255.255.255.0"}));
  EXPECT_NE(screen(p).find("% This port is a switch port"), std::string::npos) << screen(p);
  // The file written at close has neither the executed key nor the fa0/1 address.
  p.handle(sim_event("close"));
  const std::string before = t.program.read("out.ini");
  EXPECT_EQ(before.find("executed_ip_address"), std::string::npos) << before;
  EXPECT_EQ(before.find("interface_fa0/1_ip"), std::string::npos) << before;
  // The console is still in fa0/1's interface mode, so these two lines finish the model's steps
  // there and Done writes both keys.
  p.handle(typed({"no switchport", "ip address 10.0.0.1 255.255.255.0"}));
  p.handle(sim_event("done"));
  const std::string after = t.program.read("out.ini");
  EXPECT_NE(after.find("\r\nexecuted_ip_address_10.0.0.1_255.255.255.0=true"), std::string::npos);
  EXPECT_NE(after.find("\r\ninterface_fa0/1_ip=10.0.0.1 255.255.255.0"), std::string::npos);
}

TEST(SimProgram, BadTasksShowAMessageAndWriteNothing) {
  // 300 KiB of text, past the largest task file that is accepted.
  const std::string huge(300 * 1024, 'x');
  struct Case {
    const char* lab;
    const char* task;
    bool unreadable;
    const char* message_start;
  };
  // No task file, an unreadable one, an oversized one, and a lab the simulator lacks. Each opens
  // in the error state, and typing, Done and finish() then write nothing.
  for (const Case c : {Case{"", nullptr, false, "\"sim.txt\" cannot be read"},
                       Case{"", kSimTask, true, "\"sim.txt\" cannot be read"},
                       Case{"", huge.c_str(), false, "\"sim.txt\" is larger"},
                       Case{"bigswitch", kSimTask, false, "The simulator has no lab named"}}) {
    SimTask t(c.task);
    if (c.unreadable) t.files.deny_reads_of(t.current / "sim.txt");
    SimProgram p(c.lab, t.files);
    EXPECT_EQ(p.state()["status"], "error");
    EXPECT_TRUE(p.state()["message"].get<std::string>().starts_with(c.message_start))
        << p.state()["message"];
    p.handle(typed({"enable"}));
    p.handle(sim_event("done"));
    p.finish();
    EXPECT_FALSE(t.written());
  }
}

TEST(SimProgram, LongLinesManyCommandsAndForeignEventsStayBounded) {
  SimTask t;
  SimProgram p("", t.files);
  // A 100 KiB line is refused with a short message, so the screen stays under 1 KiB.
  p.handle(typed({std::string(100 * 1024, 'a')}));
  EXPECT_NE(screen(p).find("% The line is too long"), std::string::npos);
  EXPECT_LT(screen(p).size(), 1024u);
  // After 10,000 commands the screen is trimmed to kMaxScreen and still starts at a prompt, and
  // the history holds exactly kMaxHistory lines.
  for (int i = 0; i < 10000; ++i) p.handle(typed({"show version"}));
  EXPECT_LE(screen(p).size(), SimProgram::kMaxScreen);
  EXPECT_TRUE(screen(p).starts_with("Switch>")) << screen(p).substr(0, 40);
  EXPECT_EQ(p.state()["history"].size(), sim::kMaxHistory);
  // A paste of several lines is typed line by line.
  p.handle(sim_event("line", "enable\r\nconfigure terminal\nhostname Access1"));
  EXPECT_EQ(p.state()["prompt"], "Access1(config)#");
  std::string many;  // and up to a bound, said on the console
  // 1,005 lines H0 to H1004: only the first 1,000 are typed, so the prompt ends at H999.
  for (int i = 0; i < 1005; ++i) many += "hostname H" + std::to_string(i) + "\n";
  p.handle(sim_event("line", many));
  EXPECT_EQ(p.state()["prompt"], "H999(config)#");
  EXPECT_NE(screen(p).find("% Only the first 1000 lines of a paste are typed."), std::string::npos);
  // An unknown event type, a line without text, and a line whose text is a number each throw
  // invalid_argument, and the program stays ready.
  for (const nlohmann::json& bad :
       {nlohmann::json::array({{{"type", "format"}}}), nlohmann::json::array({{{"type", "line"}}}),
        nlohmann::json::array({{{"type", "line"}, {"text", 5}}})})
    EXPECT_THROW(p.handle(bad), std::invalid_argument) << bad;
  EXPECT_EQ(p.state()["status"], "ready");
}

// A line of three-byte characters cut at the console's limit, a task saved in another
// encoding: the page still gets the state, with marks where the text was not UTF-8.
TEST(SimProgram, TextThatIsNotUtf8StillReachesThePage) {
  // The lone 0xE9 byte is not UTF-8 and must reach the page as U+FFFD.
  SimTask t("Name the switch Caf\xE9.\r\n");
  SimProgram p("", t.files);
  std::string euros;
  // 200 three-byte characters, 600 bytes in all.
  for (int i = 0; i < 200; ++i) euros += "\xE2\x82\xAC";
  p.handle(typed({euros}));
  p.handle(sim_event("help", euros));
  p.handle(typed({"enable", "configure terminal", "hostname Caf\xC3\xA9"}));
  nlohmann::json page;
  ASSERT_NO_THROW(page = nlohmann::json::parse(state_text(p.state())));
  EXPECT_EQ(page["task"], "Name the switch Caf\xEF\xBF\xBD.");
  // A valid UTF-8 hostname reaches the prompt unchanged.
  EXPECT_EQ(page["prompt"], "Caf\xC3\xA9(config)#");
  // The screen that echoed the long line carries no replacement character.
  EXPECT_EQ(page["screen"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace pv::testing
