#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "exercises/sim.hpp"
#include "exercises/sim_parse.hpp"
#include "exercises/sim_tasks.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {
namespace {

// Each keyword cut to the shortest prefix that Tab still completes to it.
std::string abbreviated(const Console& c, const std::string& line) {
  std::string done;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    std::string pick = w;
    for (size_t k = 1; k < w.size(); ++k)
      if (c.complete(done + w.substr(0, k)) == done + w + " ") {
        pick = w.substr(0, k);
        break;
      }
    done += pick + " ";
  }
  return done;
}

// Another value in place of the last word: another number, address or name.
std::string wrong_value(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(),
                                   [](char ch) { return std::isdigit(ch) || ch == '.'; })) {
    std::string w = word;
    w.back() = w.back() == '7' ? '8' : '7';
    return w;
  }
  return "x" + word;
}

std::string last_word(const std::string& line) {
  const size_t p = line.find_last_of(' ');
  return p == std::string::npos ? line : line.substr(p + 1);
}

// Each command of a model transcript: whether it configures (a configuration command other
// than exit and end) and, for a command of a section, the command that entered the section.
struct ModelStep {
  std::string command;
  bool config = false;
  std::string entry;
};

// A command the device takes in global configuration mode.
bool global_command(const Task& t, const std::string& line) {
  Console c("Router(config)#", t.lab);
  const std::string out = c.feed(line);
  return out.empty() || (out[0] != ' ' && out[0] != '%');
}

std::vector<ModelStep> steps_of(const Task& t) {
  Console c(t.first_prompt, t.lab);
  std::vector<ModelStep> out;
  std::string entry;
  for (const std::string& line : t.commands) {
    ModelStep s{line, false, ""};
    const std::string first = lcase(split_words(line).empty() ? "" : split_words(line)[0]);
    s.config = !first.empty() && c.prompt().find("(config") != std::string::npos &&
               first != "exit" && first != "end" && first != "do";
    const bool global = s.config && global_command(t, line);
    if (s.config && !global) s.entry = entry;
    c.feed(line);
    const bool in_section = c.prompt().find("(config-") != std::string::npos;
    if (!in_section) entry.clear();
    if (global && in_section) entry = line;
    out.push_back(std::move(s));
  }
  return out;
}

// Another section of the same kind: its last number moved by 7, or its name changed.
std::string other_place(const std::string& entry) {
  const size_t end = entry.find_last_of("0123456789");
  if (end == std::string::npos) return entry + "x";
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(entry[begin - 1]))) --begin;
  const long n = std::stol(entry.substr(begin, end + 1 - begin));
  return entry.substr(0, begin) + std::to_string(n >= 7 ? n - 7 : n + 7) + entry.substr(end + 1);
}

std::vector<std::string> with(std::vector<std::string> commands, size_t at,
                              const std::vector<std::string>& inserted) {
  commands.insert(commands.begin() + static_cast<long>(at), inserted.begin(), inserted.end());
  return commands;
}

// The ways of typing a task that the test tries, and whether each must pass.
struct Variant {
  std::string kind, what;
  std::vector<std::string> commands;
  bool passes;
};

// The model abbreviated, and followed by a save and a look at the configuration.
void kept_variants(const Task& t, std::vector<Variant>& out) {
  Console c(t.first_prompt, t.lab);
  std::vector<std::string> shortened, mixed;
  for (const std::string& line : t.commands) {
    shortened.push_back(abbreviated(c, line));
    c.feed(line);
    // Every other letter in capitals: "cOnFiGuRe tErMiNaL".
    std::string m = line;
    for (size_t i = 0; i < m.size(); ++i)
      if (i % 2 == 1) m[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(m[i])));
    mixed.push_back(m);
  }
  out.push_back({"abbreviated", "every keyword abbreviated", shortened, true});
  out.push_back({"mixed case", "every other letter in capitals", mixed, true});
  out.push_back(
      {"saved and shown", "followed by a save and show running-config",
       with(t.commands, t.commands.size(),
            {"end", "enable", "copy running-config startup-config", "show running-config"}),
       true});
  // The exec commands after "end" run with "do" before it, or without "enable" in user mode.
  const auto end = std::find_if(t.commands.begin(), t.commands.end(),
                                [](const std::string& l) { return lcase(l) == "end"; });
  if (end != t.commands.end() && std::find_if(end, t.commands.end(), [](const std::string& l) {
                                   return lcase(l).starts_with("conf");
                                 }) == t.commands.end()) {
    std::vector<std::string> done(t.commands.begin(), end);
    for (auto e = end + 1; e != t.commands.end(); ++e)
      if (!split_words(*e).empty()) done.push_back("do " + *e);
    done.push_back("end");
    out.push_back({"do", "the exec commands run with \"do\" before \"end\"", done, true});
  }
  if (t.first_prompt.ends_with(">") && t.commands.size() >= 2 &&
      lcase(t.commands[0]).starts_with("en") &&
      std::all_of(t.commands.begin() + 1, t.commands.end(), [](const std::string& l) {
        return l.empty() || (lcase(l).starts_with("sh") && !lcase(l).starts_with("sh run") &&
                             !lcase(l).starts_with("show run"));
      }))
    out.push_back({"user mode", "the show commands typed in user mode",
                   std::vector<std::string>(t.commands.begin() + 1, t.commands.end()), true});
}

// Each configuration command typed first with another value, undone with "no" and then typed
// right, wherever the "no" takes away only the mistake (a list's "no" takes the whole list).
void mended_variants(const Task& t, std::vector<Variant>& out) {
  const std::vector<ModelStep> steps = steps_of(t);
  Console before(t.first_prompt, t.lab);
  for (size_t j = 0; j < steps.size(); before.feed(steps[j].command), ++j) {
    const ModelStep& s = steps[j];
    if (!s.config || lcase(s.command).starts_with("no ")) continue;
    const std::string word = last_word(s.command);
    const std::string mistake =
        s.command.substr(0, s.command.size() - word.size()) + wrong_value(word);
    Console c = before;
    c.feed(mistake);
    c.feed("no " + mistake);
    const std::vector<std::string> kept = all_lines(c.device());
    const std::vector<std::string> had = all_lines(before.device());
    if (c.device().sections.size() < before.device().sections.size() ||
        std::any_of(had.begin(), had.end(), [&](const std::string& l) {
          return std::find(kept.begin(), kept.end(), l) == kept.end();
        }))
      continue;
    out.push_back({"mended", "\"" + mistake + "\" typed, undone with no, and typed right",
                   with(t.commands, j, {mistake, "no " + mistake}), true});
  }
}

// Each configuration command undone at once, and each checked one typed in another section
// of its kind (and the section entered again after it).
void broken_variants(const Task& t, std::vector<Variant>& out) {
  const std::vector<ModelStep> steps = steps_of(t);
  for (size_t j = 0; j < steps.size(); ++j) {
    const ModelStep& s = steps[j];
    if (!s.config) continue;
    const std::string undo =
        lcase(s.command).starts_with("no ") ? s.command.substr(3) : "no " + s.command;
    out.push_back(
        {"undone", "\"" + s.command + "\" undone", with(t.commands, j + 1, {undo}), false});
    std::vector<std::string> without = t.commands;
    without.erase(without.begin() + static_cast<long>(j));
    if (s.entry.empty() || passes(t, without)) continue;
    std::vector<std::string> moved = with(t.commands, j + 1, {s.entry});
    moved = with(moved, j, {other_place(s.entry)});
    out.push_back(
        {"moved", "\"" + s.command + "\" under \"" + other_place(s.entry) + "\"", moved, false});
  }
}

// The last command the checks depend on: left out, and with another value.
void last_check_variants(const Task& t, std::vector<Variant>& out) {
  std::optional<size_t> last;
  for (size_t j = t.commands.size(); j-- > 0 && !last;) {
    if (split_words(t.commands[j]).empty()) continue;  // a blank line checks nothing
    std::vector<std::string> fewer = t.commands;
    fewer.erase(fewer.begin() + static_cast<long>(j));
    if (!passes(t, fewer)) last = j;
  }
  ASSERT_TRUE(last.has_value()) << "the checks pass with any one command left out";
  std::vector<std::string> wrong = t.commands;
  std::string& line = wrong[*last];
  const std::string word = last_word(line);
  Console before(t.first_prompt, t.lab);
  for (size_t j = 0; j < *last; ++j) before.feed(t.commands[j]);
  if (before.complete(line) == line + " ") return;  // a keyword, not a value
  line = line.substr(0, line.size() - word.size()) + wrong_value(word);
  out.push_back({"another value", "\"" + line + "\" in place of the model's", wrong, false});
}

// Each list the model builds, after its last entry: with a catch-all permit, which lets
// through what the model's list keeps out (fails, unless the list ends in it already); with
// its first entry's match under the other action, which changes nothing (passes); a prefix
// list also with the catch-all first (fails).
void list_variants(const Task& t, std::vector<Variant>& out) {
  static const std::regex kEntry(
      R"(^((access-list|ip prefix-list|ip as-path access-list|ip community-list) \S+)( seq \d+)? )"
      R"((permit|deny) (.*)$)",
      std::regex::icase);
  std::map<std::string, std::vector<size_t>> lists;  // the commands adding each list's entries
  std::smatch m;
  for (size_t j = 0; j < t.commands.size(); ++j)
    if (std::regex_match(t.commands[j], m, kEntry)) lists[m[1]].push_back(j);
  for (const auto& [head, at] : lists) {
    std::regex_match(t.commands[at.front()], m, kEntry);
    const std::string kind = lcase(m[2].str()), first = m[5];
    const std::string other = lcase(m[4].str()) == "permit" ? " deny " : " permit ";
    const std::string all = kind == "access-list"
                                ? std::stoi(head.substr(12)) < 100 ? "any" : "ip any any"
                            : kind == "ip prefix-list"         ? "0.0.0.0/0 le 32"
                            : kind == "ip as-path access-list" ? ".*"
                                                               : "internet";
    const std::string seq = kind == "ip prefix-list" ? " seq 4001" : "";
    const bool ends_in_it = lcase(t.commands[at.back()]).ends_with(" permit " + all);
    out.push_back({"list let through", "a catch-all after the entries of " + head,
                   with(t.commands, at.back() + 1, {head + seq + " permit " + all}), ends_in_it});
    out.push_back({"list kept", "the first entry's match under the other action in " + head,
                   with(t.commands, at.back() + 1, {head + seq + other + first}), true});
    if (!seq.empty())
      out.push_back({"list let through", "a catch-all first in " + head,
                     with(t.commands, at.back() + 1, {head + " seq 1 permit " + all}), false});
  }
}

// A model command in another form a device takes it in, or "" where the form changes nothing.
// `section` is the command that entered its section; `before` the model's earlier commands.
using OtherForm = std::function<std::string(const std::string& command, const std::string& section,
                                            const std::vector<std::string>& before)>;

// The command with `pattern` replaced by `with`.
OtherForm substitution(const char* pattern, const char* with) {
  return [=](const std::string& command, const std::string&, const std::vector<std::string>&) {
    const std::string out = std::regex_replace(command, std::regex(pattern), with);
    return out == command ? "" : out;
  };
}

// Each word that is an address (group 1, then the rest, group 2) with each of its groups
// between `separator`s written in `width` digits, in capitals.
OtherForm padded(const char* pattern, char separator, size_t width) {
  return [=](const std::string& command, const std::string&, const std::vector<std::string>&) {
    std::string out;
    for (std::string word : split_words(command)) {
      std::smatch m;
      if (const std::string w = word; std::regex_match(w, m, std::regex(pattern))) {
        word.clear();
        std::istringstream in(m[1].str());
        for (std::string group; std::getline(in, group, separator); word += separator) {
          for (char& c : group) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          word += (group.empty() ? "" : std::string(width - group.size(), '0')) + group;
        }
        word.pop_back();  // the separator after the last group
        word += m[2].str();
      }
      out += (out.empty() ? "" : " ") + word;
    }
    return out == command ? "" : out;
  };
}

// A classful mask written where the model leaves it implied (EIGRP), and left out where it
// writes it (BGP).
std::string classful_the_other_way(const std::string& command, const std::string& section,
                                   const std::vector<std::string>&) {
  std::smatch m;
  if (!std::regex_match(command, m, std::regex(R"(network (\d+)\.\S+( mask (\S+))?)"))) return "";
  const int bytes = std::stoi(m[1]) < 128 ? 1 : std::stoi(m[1]) < 192 ? 2 : 3;
  std::string mask, wildcard;
  for (int i = 0; i < 4; ++i) {
    mask += std::string(i ? "." : "") + (i < bytes ? "255" : "0");
    wildcard += std::string(i ? "." : "") + (i < bytes ? "0" : "255");
  }
  if (section.starts_with("router bgp") && m[3] == mask) return command.substr(0, m.position(2));
  if (section.starts_with("router eigrp") && !m[2].matched) return command + " " + wildcard;
  return "";
}

// A prefix-list entry's sequence number left out where it is the one the device gives: 5
// past the list's last.
std::string sequence_left_out(const std::string& command, const std::string&,
                              const std::vector<std::string>& before) {
  std::smatch m;
  if (!std::regex_match(command, m, std::regex(R"(ip prefix-list (\S+) seq (\d+) (.*))")))
    return "";
  int last = 0;
  for (const std::string& b : before) {
    std::smatch e;
    if (std::regex_match(b, e, std::regex("ip prefix-list " + m[1].str() + R"( seq (\d+) .*)")))
      last = std::max(last, std::stoi(e[1]));
  }
  return std::stoi(m[2]) == last + 5 ? "ip prefix-list " + m[1].str() + " " + m[3].str() : "";
}

const std::vector<std::pair<std::string, OtherForm>> kEqualForms = {
    {"addresses with leading zeros", padded(R"((\d+\.\d+\.\d+\.\d+)(/\d+)?)", '.', 3)},
    {"IPv6 groups in four digits, in capitals",
     padded(R"(([0-9a-fA-F:]*::?[0-9a-fA-F:]*)(/\d+))", ':', 4)},
    {"classful masks the other way", classful_the_other_way},
    {"prefix-list sequence numbers left to the device", sequence_left_out},
    {"a route map's first number left to the device",
     substitution(R"(^(route-map \S+ \S+) 10$)", "$1")},
    {"passwords marked type 0",
     substitution(R"(^(enable secret|enable password|username \S+ (password|secret)|)"
                  R"(neighbor \S+ password|ip ospf message-digest-key \d+ md5|)"
                  R"(ppp pap sent-username \S+ password|crypto isakmp key|)"
                  R"(password(?! encryption)) )",
                  "$1 0 ")},
    {"pre-shared keys with the host mask",
     substitution(R"(^(crypto isakmp key \S+ address \S+)$)", "$1 255.255.255.255")},
};

// The model typed in each other form a device takes (passes), and each command so changed
// taken back by its "no" in that form (fails).
void equal_form_variants(const Task& t, std::vector<Variant>& out) {
  const std::vector<ModelStep> steps = steps_of(t);
  for (const auto& [what, other] : kEqualForms) {
    std::vector<std::string> all = t.commands;
    for (size_t j = 0; j < steps.size(); ++j) {
      const std::vector<std::string> before(t.commands.begin(),
                                            t.commands.begin() + static_cast<long>(j));
      const std::string form =
          steps[j].config ? other(steps[j].command, steps[j].entry, before) : "";
      if (form.empty()) continue;
      all[j] = form;
      const std::string undo = form.starts_with("no ") ? form.substr(3) : "no " + form;
      out.push_back({"taken back in another form", "\"" + undo + "\" after the model's",
                     with(t.commands, j + 1, {undo}), false});
    }
    if (all != t.commands) out.push_back({"in another form", what, all, true});
  }
}

TEST(SimulatorTasks, EachTaskPassesAsTheModelTypesItAndFailsWhenUndoneOrMisplaced) {
  const std::vector<Task> tasks = all_tasks();
  ASSERT_EQ(tasks.size(), 121u);
  std::map<std::string, int> cases;
  for (const Task& t : tasks) {
    SCOPED_TRACE(name_of(t));
    std::vector<Variant> variants{{"model", "the model transcript", t.commands, true}};
    kept_variants(t, variants);
    mended_variants(t, variants);
    broken_variants(t, variants);
    last_check_variants(t, variants);
    list_variants(t, variants);
    equal_form_variants(t, variants);
    for (const Variant& v : variants) {
      EXPECT_EQ(passes(t, v.commands), v.passes) << v.what << "\n" << result_of(t, v.commands);
      ++cases[v.kind];
    }
  }
  for (const auto& [kind, n] : cases) std::cout << kind << ": " << n << "\n";
}

}  // namespace
}  // namespace pv::sim

namespace pv::sim {
namespace {

// Typed lines and what the console answers: prompts by mode, marks under faults, no forms.
TEST(SimulatorConsole, PromptsMessagesAndModes) {
  struct Step {
    std::string line, prompt, output_has;
  };
  const std::vector<Step> steps = {
      {"en", "Switch#", ""},
      {"conf t", "Switch(config)#", ""},
      {"hostname Access1", "Access1(config)#", ""},
      {"int fa0/5", "Access1(config-if)#", ""},
      {"s", "Access1(config-if)#", "Ambiguous"},
      {"switchport access", "Access1(config-if)#", "not complete"},
      {"switchport acces vlan 10", "Access1(config-if)#", ""},
      {"frobnicate", "Access1(config-if)#", "Not understood"},
      {"no shutdown", "Access1(config-if)#", ""},
      {"do sh int fa0/5", "Access1(config-if)#", "switchport access vlan 10"},
      {"do conf t", "Access1(config-if)#", "Not understood"},
      // A banner ends at its delimiter, however long it ran, and says when it was cut.
      {"banner motd %", "", "End it with the character '%'"},
      {std::string(500, 'b'), "", ""},
      {std::string(1000, 'b'), "", ""},
      {std::string(500, 'b'), "", ""},
      {std::string(500, 'b'), "", ""},
      {"b% ignored", "Access1(config)#", "ran past 2048 characters"},
      {"banner motd #", "", "End it with the character '#'"},
      {"exit", "", ""},
      {"Welcome# ignored", "Access1(config)#", ""},
      {"vlan 10", "Access1(config-vlan)#", ""},
      {"exit", "Access1(config)#", ""},
      {"int range fa0/1 - 2", "Access1(config-if-range)#", ""},
      {"interface range fa0/3 - 2", "Access1(config)#", "not a port or a span"},
      {"no ip route 10.9.0.0 255.255.0.0 10.0.0.1", "Access1(config)#", "No matching route"},
      {"end", "Access1#", ""},
      {"enable", "Access1#", ""},
      {"sh run", "Access1#", "banner motd # exit Welcome#"},
      {std::string(100 * 1024, 'x'), "Access1#", "too long"},
      {"disable", "Access1>", ""},
      {"sh vlan brief", "Access1>", "10"},
      {"sh run", "Access1>", "Not understood"},
  };
  Console c("Switch>");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line.substr(0, 40));
    const std::string out = c.feed(s.line);
    EXPECT_EQ(c.prompt(), s.prompt);
    if (s.output_has.empty())
      EXPECT_TRUE(out.empty()) << out;
    else
      EXPECT_NE(out.find(s.output_has), std::string::npos) << out;
  }
  // A switch that has a VLAN database takes its commands in a mode of its own; a router has none.
  EXPECT_NE(Console("Router#").feed("vlan database").find("Not understood"), std::string::npos);
  Console db("Switch#", "2950");
  db.feed("vlan database");
  EXPECT_EQ(db.prompt(), "Switch(vlan)#");
  db.feed("exit");
  EXPECT_EQ(db.prompt(), "Switch#");
  // The mark stands under the first character that went wrong, past the prompt.
  Console m("R1#");
  EXPECT_EQ(m.feed("show ipx route").substr(0, 11), std::string(10, ' ') + "^");
  m.feed("configure terminal");
  m.feed("interface g0/0");
  // Within an address: the third colon, a second "::", a length past its most.
  for (const auto& [typed, mark] : {std::pair{"ipv6 address 1:::1/64", size_t{30}},
                                    std::pair{"ipv6 address 1::2::3/64", size_t{32}},
                                    std::pair{"ipv6 address 1::2/129", size_t{34}}})
    EXPECT_EQ(m.feed(typed).find('^'), mark) << typed;
  const std::string ini = c.result_ini();
  for (const char* key : {"hostname=Access1", "interface_fa0/5_access_vlan=10",
                          "interface_fastethernet0/5_shutdown=no", "executed_show_running-config"})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
  c.feed("enable");
  EXPECT_EQ(c.complete("sh ru"), "sh running-config ");
  EXPECT_NE(c.help("show ").find("running-config"), std::string::npos);
  c.feed("configure terminal");
  EXPECT_EQ(c.complete("do sh ru"), "do sh running-config ");
  EXPECT_EQ(c.help("do wr"), "  write\n");
  EXPECT_EQ(c.help("no hostn"), "  hostname\n");
}

// The show commands answer from the configuration, or say in words what the simulator
// does not keep; a lone "no" or "do" is incomplete; logout leaves privileged mode.
TEST(SimulatorConsole, ShowCommandsAnswerFromTheConfigurationOrSaySoInWords) {
  struct Step {
    std::string line, output_has;
  };
  const std::vector<Step> steps = {
      {"show ip bgp summary", "BGP is not running here"},
      {"configure terminal", ""},
      {"no", "not complete"},
      {"do", "not complete"},
      {"interface g0/0", ""},
      {"ip address 192.0.2.1 255.255.255.252", ""},
      {"router bgp 65001", ""},
      {"neighbor 192.0.2.2 remote-as 65002", ""},
      {"access-list 20 deny host 10.0.0.1", ""},
      {"end", ""},
      {"show ip bgp summary", "no neighbor is ever up"},
      {"show ip bgp summary", "192.0.2.2       65002      Idle"},
      {"show ip interface brief", "GigabitEthernet0/0   192.0.2.1 255.255.255.252"},
      {"show interfaces g0/0", "ip address 192.0.2.1 255.255.255.252"},
      {"show interfaces g0/5", "GigabitEthernet0/5 has no settings beyond its defaults"},
      {"show access-lists", "access-list 20 deny host 10.0.0.1"},
      {"show ip ospf neighbor", "The simulator does not keep what this command shows"},
      {"ping 192.0.2.2", "carries no traffic"},
      {"wr", "The running configuration is saved"},
      {"logout", ""},
  };
  Console c("R1#");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    const std::string out = c.feed(s.line);
    if (s.output_has.empty())
      EXPECT_TRUE(out.empty()) << out;
    else
      EXPECT_NE(out.find(s.output_has), std::string::npos) << out;
  }
  EXPECT_EQ(c.prompt(), "R1>");
}

// Pasted junk and endless typing: no crash, the model and its result stay bounded.
std::vector<std::string> split_lines_for_test(const std::string& ini) {
  std::vector<std::string> out;
  std::istringstream in(ini);
  for (std::string line; std::getline(in, line);) out.push_back(line.substr(0, line.find('\r')));
  return out;
}

TEST(SimulatorConsole, TenThousandCommandsStayBounded) {
  Console c("Router>");
  c.feed("enable");
  c.feed("configure terminal");
  for (int i = 0; i < 10000; ++i) {
    c.feed("interface loopback" + std::to_string(i));
    c.feed("description " + std::string(400, 'd'));
    c.feed("ip route 10.0." + std::to_string(i % 256) + ".0 255.255.255.0 10.1.1." +
           std::to_string(i % 200));
  }
  EXPECT_LE(c.history().size(), kMaxHistory);
  EXPECT_LE(c.device().sections.size(), 256u);
  EXPECT_LE(c.result_ini().size(), 2u * 1024 * 1024);
  for (const std::string& line : split_lines_for_test(c.result_ini()))
    EXPECT_LE(line.size() - std::min(line.size(), line.find('=') + 1), kMaxValue);
  c.ctrl_z();
  EXPECT_EQ(c.prompt(), "Router#");
  // Commands run are kept up to a bound; past it the console says one does not count.
  std::string out;
  for (int i = 0; i < 2000; ++i)
    out = c.feed("ping 10.9." + std::to_string(i / 256) + "." + std::to_string(i % 256));
  EXPECT_NE(out.find("this one does not count"), std::string::npos) << out;
}

}  // namespace
}  // namespace pv::sim
