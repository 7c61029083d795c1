// The console simulator's core: a device's command line over a configuration model, and the
// [general] result its checks read. Pure: no files, no clock; a page drives it line by line.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pv::sim {

// One command of the vocabulary. Pattern words are keywords or parameters: <num>, <ip>,
// <word>, <if> (an interface name, "fa0/5" or "vlan 1"), <match> (an access-list address:
// "any", "host A", "A" or "A wildcard"), <text> (the rest of the line).
// What a command sets, and so what a later command replaces, is its identity: the words
// before its first parameter, or before a "|" (the words after it are the value; a second
// "|" ends the value, as in "neighbor <ip> route-map | <word> | in"). A mode-entering
// command's identity is all its words. A pattern starting "+" is an entry (ip route ...):
// its identity is the whole line, so entries add up. One starting "*" is an entry of an
// ordered list named by the words before its "|" (access-list 20): "no" removes the list.
// One starting "-" is a command only in its "no" form, which removes every setting, entry
// or section it names ("no neighbor <ip>"); one starting "~" is on by default, so that its
// "no" form is a line the device shows ("no cdp run").
// `stored` is the form a command is kept in when it has another ("write memory" is kept
// as "copy running-config startup-config"): {1}, {2} .. are its parameters in order.
struct CommandSpec {
  std::string_view mode;     // "exec", "priv", "config", "config-if" ...
  std::string_view pattern;  // "switchport access vlan <num>"
  std::string_view enters;   // mode entered, or empty
  std::string_view stored = {};
};
std::span<const CommandSpec> command_table();

// One row of the key-shape table: a setting line (in a section whose header matches) gives
// a result key and value. Captures {1}.. come from the header then the line; {if} is the
// header's interface. Modifiers: {1s} short interface name, {1u} "-" written "_", {1d} the
// banner delimiters removed. A key with {if} is written under the short and the full name.
// A word "{=}" is one the key does not show: the key counts only where that word is the
// model transcript's.
struct KeyShape {
  std::string_view section;  // "" global, or "interface {}", "router eigrp {}" ...
  std::string_view line;     // "switchport access vlan {}"
  std::string_view key;
  std::string_view value;
};
std::span<const KeyShape> key_shapes();

// An interface name in its full ("FastEthernet0/5") and short ("fa0/5") forms.
struct InterfaceName {
  std::string full, brief;
};
bool interface_name(std::string_view text, InterfaceName& out);

// A configuration line and what it sets: a later command of the same identity replaces
// it; `list` names the ordered list an entry belongs to ("access-list 20"), if any.
struct Line {
  std::string text;      // "switchport access vlan 10", "no shutdown"
  std::string identity;  // "switchport access vlan", "shutdown" (lower case)
  std::string list;
  std::string brief;       // the text with short interface names ("tunnel source s0/0/0")
  bool names_set = false;  // a "no" that names a set of entries ("no ip route 10.0.0.0 255.0.0.0")
  // A "no" the device does not show ("no description"): it stands for the removal, and is
  // graded as run, until the setting it names is set again.
  bool hidden = false;
};
// A section of the configuration (interface, router, line ...), found by its identity.
struct Section {
  std::string header;    // "interface FastEthernet0/5", "crypto map vpn-map 10 ipsec-isakmp"
  std::string identity;  // "interface fastethernet0/5"
  std::vector<Line> lines;
  std::string brief;  // the header with short interface names
};

// What the device is: a router, or a switch whose ports carry no address until
// "no switchport" makes them routed; one that also speaks ISL needs its trunk
// encapsulation chosen before a port becomes a trunk.
enum class DeviceKind { router, switch_l2, switch_isl };
DeviceKind device_kind_of_lab(std::string_view lab);

// An exec command run: its result key and its words in full ("debug serial interface"),
// so that turning debugging off takes its keys back.
struct Executed {
  std::string key, command;
};

struct Device {
  DeviceKind kind = DeviceKind::router;
  std::string hostname = "Router";
  std::string first_hostname = "Router";  // the name "no hostname" returns to
  std::vector<Line> global;
  std::vector<Section> sections;
  std::vector<Executed> executed;  // the exec commands run, in order; debugging while on
};

// A command as "command=" reports it: its words (short interface names), its result key,
// and for a configuration command the place it stands (section and setting).
struct Command {
  std::string text, key, place;
  bool config = false;
};

// A model transcript's lines: a line's prompt and command ("R1(config)#", "ip cef"), false
// for a line of output; the commands from the transcript's last restart of the simulator.
bool split_prompt(std::string_view line, std::string& prompt, std::string& command);
std::vector<std::string> transcript_commands(std::string_view transcript);
std::string first_prompt_of(std::string_view transcript);  // "" when it has none

// Lines and values are bounded so pasted junk cannot grow the model without end.
inline constexpr size_t kMaxLine = 512;
inline constexpr size_t kMaxHistory = 100;
inline constexpr size_t kMaxValue = 59;
inline constexpr size_t kMaxBanner = 2048;  // bytes of a banner's text

struct Model;
struct Key;

class Console {
 public:
  // The first prompt of a transcript ("Switch>", "DS2#") gives the device's name and the
  // mode it starts in (user, privileged or global configuration); the lab its kind. The
  // model transcript, when there is one, says where the task puts each setting: a key then
  // counts only there.
  explicit Console(std::string_view first_prompt = "Router>", std::string_view lab = {},
                   std::string_view model_transcript = {});

  std::string prompt() const;
  std::string feed(std::string_view line);               // output of one typed line
  std::string ctrl_z();                                  // back to privileged mode, as Ctrl+Z
  std::string complete(std::string_view partial) const;  // Tab: the line completed
  std::string help(std::string_view partial) const;      // "?": what may follow
  const std::vector<std::string>& history() const { return history_; }
  const Device& device() const { return dev_; }
  std::string result_ini() const;  // "[general]" and its keys

 private:
  std::string run(const struct Walk& walk, bool negated);
  std::string configure(const struct Pattern& p, const struct Walk& walk, bool negated,
                        bool one_entry = false);
  std::string open_banner(const std::vector<std::string>& words);
  Section* mode_section(size_t i);
  std::string refused_by_sections(const Line& line, bool negated);
  std::optional<std::string> set_in_sections(const struct Pattern& p, const Line& line,
                                             bool negated, bool one_entry);
  std::string enter(const struct Pattern& p, const struct Walk& walk, bool negated);
  std::string enter_lines(const struct Pattern& p, const struct Walk& walk, bool negated);
  std::string enter_range(const struct Walk& walk, bool negated);
  std::string vlan_database(const struct Pattern& p, const struct Walk& walk, bool negated);
  size_t section_at(const std::string& header, const std::string& brief);
  std::string section_typed_in() const;
  std::vector<Line>& target(size_t i);
  struct MatchResult leave_for(struct MatchResult m, const std::vector<std::string>& words,
                               bool negated);
  std::string banner_line(std::string_view line);
  void note(Command command);
  std::string reported_command(const std::vector<Key>& keys) const;
  static std::shared_ptr<const Model> model_of(std::string_view first_prompt, std::string_view lab,
                                               std::string_view transcript);
  std::vector<std::string> reach() const;  // the modes whose commands may be typed here
  void leave_mode();

  Device dev_;
  Command last_;  // the last command that configured or showed something
  std::shared_ptr<const Model> model_;
  std::string mode_ = "exec";
  std::vector<size_t> sections_;      // the sections the mode configures (all vty lines of a
                                      // range), none for global
  std::vector<std::string> parents_;  // modes a nested mode returns to
  std::vector<std::string> history_;
  std::string banner_;  // a banner's text so far, from its delimiter, while it is typed
  std::string list_;    // the access list a list's own mode edits
};

}  // namespace pv::sim
