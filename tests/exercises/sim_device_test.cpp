// The device model's rules: what each command replaces, found by a scan over the whole
// command table, and the rules of sections, lists, ports and names, each held by a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exercises/sim.hpp"
#include "exercises/sim_parse.hpp"
#include "exercises/sim_result.hpp"
#include "exercises/sim_show.hpp"
#include "exercises/sim_tasks.hpp"

namespace pv::sim {
namespace {

// A sample value of a parameter: the first, or the second.
std::string sample_value(const std::string& param, bool second) {
  // Each known placeholder gets two different values, so a command typed with the second set
  // differs from the one typed with the first. Any other placeholder, such as <text>, falls back
  // to the text pair.
  if (param == "<num>") return second ? "2" : "1";
  if (param == "<ip>") return second ? "10.0.0.2" : "10.0.0.1";
  if (param == "<prefix>") return second ? "10.2.0.0/16" : "10.1.0.0/16";
  if (param == "<ipv6>") return second ? "2001:db8::2/64" : "2001:db8::1/64";
  if (param == "<match>") return second ? "host 10.0.0.2" : "host 10.0.0.1";
  if (param == "<if>") return second ? "Loopback2" : "Loopback1";
  if (param == "<word>") return second ? "w2" : "w1";
  return second ? "#t2#" : "#t1#";  // <text>, closed as a banner's
}

// A pattern filled with sample values: the first set, or the second for its value words.
std::string sample(const Pattern& p, bool second_value) {
  // Placeholders (words starting with '<') are replaced and fixed words copied; front() is read,
  // so every word must be non-empty. For a setting "speed <num>" whose value span covers <num>,
  // the first set gives "speed 1" and the second "speed 2". For an entry every placeholder
  // switches, so the second set makes a wholly new entry.
  std::vector<std::string> out;
  for (size_t i = 0; i < p.words.size(); ++i) {
    const std::string& w = p.words[i];
    // An entry differs in every word, a setting or a list's entry in its value.
    const bool two =
        second_value && (p.kind == Pattern::Kind::entry || (i >= p.value_from && i < p.value_to));
    out.push_back(w.front() == '<' ? sample_value(w, two) : w);
  }
  return join(out);
}

// The commands that put a fresh console into a configuration mode.
const std::map<std::string, std::string> kModeEntry = {
    {"config", ""},
    {"config-if", "interface FastEthernet0/1"},
    {"config-router", "router bgp 1"},
    {"config-line", "line console 0"},
    {"config-vlan", "vlan 5"},
    {"config-vrf", "ip vrf v"},
    {"config-isakmp", "crypto isakmp policy 1"},
    {"config-crypto-map", "crypto map m 1 ipsec-isakmp"},
    {"config-route-map", "route-map r permit 1"},
    {"config-std-nacl", "ip access-list standard 1"},
    {"config-ext-nacl", "ip access-list extended 100"},
};

// A console in the mode with `first` typed, and every line it configured.
struct Typed {
  // The console starts at the global configuration prompt, so "config" needs no entry command.
  // lines holds the device's configuration right after the first command, the baseline that erases
  // compares against.
  Console console{"Router(config)#"};
  std::vector<std::string> lines;
};
Typed typed_in(const std::string& mode, const std::string& first) {
  Typed t;
  // at throws for a mode missing from kModeEntry; the scan asserts the mode is there before
  // calling.
  if (!kModeEntry.at(mode).empty()) t.console.feed(kModeEntry.at(mode));
  t.console.feed(first);
  // The snapshot is taken right after the first command and before the section is entered again
  // below.
  t.lines = all_lines(t.console.device());
  // Entering the section again puts the console back in the mode for the second command, even if
  // the first moved it elsewhere, as a command of an enclosing mode does. As the section rules
  // expect, this returns to the same section rather than making a new one.
  if (mode != "config") t.console.feed(kModeEntry.at(mode));
  return t;
}

// True when typing `second` after the first command takes a line of it away.
bool erases(const Typed& first, const std::string& second) {
  // The console is copied, so the typed baseline stays as it was and can be reused for every
  // second command of the scan.
  Console c = first.console;
  c.feed(second);
  const std::vector<std::string> after = all_lines(c.device());
  // Only a line that was there and is gone counts; new lines or a changed order do not. After
  // "speed 1", typing "speed 2" makes the line holding "speed 1" vanish, so the result is true.
  return std::any_of(first.lines.begin(), first.lines.end(), [&](const std::string& l) {
    return std::find(after.begin(), after.end(), l) == after.end();
  });
}

// The commands that share a setting and so replace each other, and the one-way erasures
// of the device's rules. Any erasure the scan finds outside these is a fault.
const std::vector<std::vector<std::string>> kSameSetting = {
    {"duplex | auto", "duplex | full", "duplex | half"},
    {"speed <num>", "speed | auto"},
    {"frame-relay intf-type | dce", "frame-relay intf-type | dte"},
    {"frame-relay lmi-type | ansi", "frame-relay lmi-type | q933a"},
    {"ip nat | inside", "ip nat | outside"},
    {"ip ospf authentication", "ip ospf authentication | message-digest"},
    {"ip ospf network | broadcast", "ip ospf network | non-broadcast",
     "ip ospf network | point-to-multipoint", "ip ospf network | point-to-point"},
    {"~keepalive", "~keepalive <num>", "~keepalive <num> <num>"},
    {"ppp authentication | chap", "ppp authentication | pap"},
    {"switchport mode | access", "switchport mode | dynamic auto",
     "switchport mode | dynamic desirable", "switchport mode | trunk"},
    {"switchport port-security violation | protect",
     "switchport port-security violation | restrict",
     "switchport port-security violation | shutdown"},
    {"switchport trunk encapsulation | dot1q", "switchport trunk encapsulation | isl",
     "switchport trunk encapsulation | negotiate"},
    {"tunnel mode | gre ip", "tunnel mode | gre multipoint", "tunnel mode | ipv6ip"},
    {"authentication | pre-share", "authentication | rsa-sig"},
    {"hash | md5", "hash | sha"},
    {"exec-timeout <num>", "exec-timeout <num> <num>"},
    {"~login", "login | local"},
    {"password <word>", "password 0 <word>"},
    {"aggregate-address <ip> <ip> |", "aggregate-address <ip> <ip> | summary-only"},
    {"ip prefix-list <word> seq <num> | deny <prefix>",
     "ip prefix-list <word> seq <num> | deny <prefix> ge <num>",
     "ip prefix-list <word> seq <num> | deny <prefix> le <num>",
     "ip prefix-list <word> seq <num> | deny <prefix> ge <num> le <num>",
     "ip prefix-list <word> seq <num> | deny <prefix> ge <num> le 32",
     "ip prefix-list <word> seq <num> | permit <prefix>",
     "ip prefix-list <word> seq <num> | permit <prefix> ge <num>",
     "ip prefix-list <word> seq <num> | permit <prefix> ge <num> le <num>",
     "ip prefix-list <word> seq <num> | permit <prefix> ge <num> le 32",
     "ip prefix-list <word> seq <num> | permit <prefix> le <num>"},
    {"ip domain name <word>", "ip domain-name <word>"},
    {"mpls ldp router-id <if>", "mpls ldp router-id <if> force"},
    {"enable secret <word>", "enable secret 0 <word>"},
    {"crypto isakmp key | <word> | address <ip>", "crypto isakmp key 0 | <word> | address <ip>"},
    {"crypto isakmp key | <word> | address <ip> <ip>",
     "crypto isakmp key 0 | <word> | address <ip> <ip>"},
    {"enable password <word>", "enable password 0 <word>"},
    {"ip ospf authentication-key <word>", "ip ospf authentication-key 0 <word>"},
    {"ip ospf message-digest-key <num> | md5 <word>",
     "ip ospf message-digest-key <num> | md5 0 <word>"},
    {"neighbor <ip> password | <word>", "neighbor <ip> password | 0 <word>"},
    {"ppp pap sent-username <word> password <word>",
     "ppp pap sent-username <word> password 0 <word>"},
    {"encapsulation | frame-relay", "encapsulation | frame-relay ietf", "encapsulation | hdlc",
     "encapsulation | ppp", "encapsulation | dot1q <num>"},
    {"encryption | 3des", "encryption | aes", "encryption | aes 128", "encryption | aes 192",
     "encryption | aes 256", "encryption | des"},
    {"spanning-tree mode | mst", "spanning-tree mode | pvst", "spanning-tree mode | rapid-pvst"},
    {"vtp mode | client", "vtp mode | server", "vtp mode | transparent"},
    {"username <word> | password <word>", "username <word> | password 0 <word>",
     "username <word> | secret <word>", "username <word> | secret 0 <word>"},
};
// Ordered pairs: the first command is erased by the second but not the other way round, unlike
// kSameSetting's groups, which hold both ways. This pair is the rule that an interface joining a
// VRF loses its address.
const std::set<std::pair<std::string, std::string>> kRuleErasures = {
    {"ip address <ip> <ip>", "ip vrf forwarding <word>"},
};
// Whether the "no" form of `b` takes `a` with it: a removal of a set (no neighbor <ip>)
// takes what it names, a neighbor's AS the neighbor's other settings.
bool takes_along(const Pattern& a, const Pattern& b) {
  // b's words plus a trailing space must begin a's pattern, so a match stops at a whole word. The
  // second test skips a's first character, so a pattern written with a leading mark such as '~'
  // still matches. This case applies only when b is removal-only.
  const std::string_view pattern = a.spec->pattern;
  const std::string words = join(b.words) + " ";
  if (b.removal_only && (pattern.starts_with(words) || pattern.substr(1).starts_with(words)))
    return true;
  // Apart from removal-only patterns, the neighbor's remote-as pattern is the one b taken to
  // remove others: every pattern starting "neighbor <ip> ".
  return b.spec->pattern == "neighbor <ip> remote-as | <num>" &&
         pattern.starts_with("neighbor <ip> ");
}

// Two commands the device keeps in one form ("ip domain lookup" as "ip domain-lookup").
bool one_form(const Pattern& a, const Pattern& b) {
  // A pattern's kept form is its stored text when it has one, else its own words joined. Two
  // patterns with equal kept forms read as the same line, so typing one after the other changes
  // nothing, while its "no" still removes it.
  const auto kept = [](const Pattern& p) {
    return p.spec->stored.empty() ? join(p.words) : std::string(p.spec->stored);
  };
  return kept(a) == kept(b);
}

// Entries of one ordered list ("access-list 1 ..."), which a "no" takes away together.
bool one_list(const Pattern& a, const Pattern& b) {
  // A list's name is the words before value_from, and two list patterns with equal names belong to
  // one list, so "no" of either removes what the other typed. value_from must not exceed the word
  // count, since the iterator is built from it.
  const auto name = [](const Pattern& p) {
    return std::vector<std::string>(p.words.begin(),
                                    p.words.begin() + static_cast<long>(p.value_from));
  };
  return a.kind == Pattern::Kind::list && b.kind == Pattern::Kind::list && name(a) == name(b);
}

// True for an exact ordered pair in kRuleErasures, or for any two patterns in one kSameSetting
// group in either order; for "speed <num>" and "speed | auto" it is true both ways.
bool intended(const std::string& first, const std::string& second) {
  if (kRuleErasures.contains({first, second})) return true;
  return std::any_of(kSameSetting.begin(), kSameSetting.end(), [&](const auto& group) {
    return std::find(group.begin(), group.end(), first) != group.end() &&
           std::find(group.begin(), group.end(), second) != group.end();
  });
}

// Every pair of configuration commands of a mode: the second, and its "no" form, erase the
// first exactly when the two share a setting; a new value replaces a setting's old one and
// adds an entry.
TEST(SimulatorDevice, EveryErasureInTheCommandTableIsIntended) {
  // Only configuration-mode patterns are scanned. Commands that open a section from global
  // configuration are left out, since they start a section rather than set a line in one.
  std::vector<const Pattern*> lines;
  for (const Pattern& p : patterns())
    if (p.spec->mode.starts_with("config") && !(p.enters() && p.spec->mode == "config"))
      lines.push_back(&p);
  // The lower bound stops the scan from passing with almost nothing to check when patterns()
  // yields few entries.
  ASSERT_GT(lines.size(), 150u);
  int pairs = 0;
  for (const Pattern* a : lines) {
    if (a->removal_only) continue;  // no command of its own
    // Subinterface patterns are typed on a physical interface, reached through the config-if entry
    // command.
    const std::string mode =
        a->spec->mode == "config-subif" ? "config-if" : std::string(a->spec->mode);
    // ASSERT ends the test here rather than letting kModeEntry.at throw inside typed_in.
    ASSERT_TRUE(kModeEntry.contains(mode)) << mode;
    // has_value uses the same test as sample, so the second sample differs from the first exactly
    // when it is true. Without a value word, the two samples are the same text.
    bool has_value = false;
    for (size_t i = 0; i < a->words.size(); ++i)
      if (a->words[i].front() == '<' &&
          (a->kind == Pattern::Kind::entry || (i >= a->value_from && i < a->value_to)))
        has_value = true;
    // The first command is typed once per pattern; each check below works on a copy made in
    // erases.
    const Typed first = typed_in(mode, sample(*a, false));
    // A setting's new value replaces the old line, while an entry or list entry with a new value
    // is added beside it.
    if (has_value) {
      EXPECT_EQ(erases(first, sample(*a, true)), a->kind == Pattern::Kind::setting)
          << a->spec->pattern << ": a new value replaces a setting and adds an entry";
    }
    // "no" takes a setting away whatever its value, a list whole, an entry only as typed.
    EXPECT_EQ(erases(first, "no " + sample(*a, has_value)),
              a->kind != Pattern::Kind::entry || !has_value)
        << "\"no " << a->spec->pattern << "\"" << (has_value ? " with another value" : "");
    // Pairs are made only within one mode, compared by each pattern's own mode, so config-subif
    // patterns pair only with each other.
    for (const Pattern* b : lines) {
      if (a == b || b->spec->mode != a->spec->mode) continue;
      ++pairs;
      const bool shared = intended(std::string(a->spec->pattern), std::string(b->spec->pattern));
      // One kept in the same form ("encryption aes 128" as "encryption aes") replaces nothing.
      EXPECT_EQ(erases(first, sample(*b, true)), shared && !one_form(*a, *b))
          << "\"" << b->spec->pattern << "\" after \"" << a->spec->pattern << "\"";
      // Its "no" form takes away what it would replace, and nothing else.
      EXPECT_EQ(erases(first, "no " + sample(*b, true)),
                shared || one_form(*a, *b) || one_list(*a, *b) || takes_along(*a, *b))
          << "\"no " << b->spec->pattern << "\" after \"" << a->spec->pattern << "\"";
    }
  }
  // The pair count guards against the inner loop skipping most of the table unnoticed.
  EXPECT_GT(pairs, 3000);
}

// Every stored form is a command of its own mode, so a command never runs as nothing.
TEST(SimulatorDevice, EveryStoredFormIsACommand) {
  // Each stored form is filled like a typed command. Its placeholders {1}, {2}... take the first
  // sample values of the pattern's placeholder words in order, and the result must then walk
  // without fault in the mode the device keeps it in.
  for (const Pattern& p : patterns()) {
    if (p.spec->stored.empty()) continue;
    std::vector<std::string> values;
    for (const std::string& w : p.words)
      if (w.front() == '<') values.push_back(sample_value(w, false));
    std::string text(p.spec->stored);
    // Only the first "{n}" of each number is replaced, and the length 3 fits a one-digit n. A
    // stored form "x {1}" of a pattern whose first placeholder is <word> becomes "x w1".
    for (size_t i = 0; i < values.size(); ++i)
      if (const size_t at = text.find("{" + std::to_string(i + 1) + "}"); at != std::string::npos)
        text.replace(at, 3, values[i]);
    // "{list}" and "{next}" are both six characters long, hence the fixed length; they become 1
    // and 5.
    for (const auto& [mark, value] : {std::pair{"{list}", "1"}, std::pair{"{next}", "5"}})
      if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 6, value);
    // A list's own mode and the VLAN database keep their settings as global commands.
    const bool global = p.spec->mode.ends_with("-nacl") || p.spec->mode == "vlan";
    const MatchResult m =
        walk(mode_patterns(global ? "config" : std::string(p.spec->mode)), split_words(text));
    EXPECT_EQ(m.fault, Fault::none) << p.spec->stored;
  }
}

// One rule of the device: commands typed from privileged mode on a lab's device, then what
// must stand. "key=value" a result key, "!key" a key that must be missing, "#text" a line
// of "show running-config" (found exactly once), "-text" one that must be missing.
struct Rule {
  // An empty lab stands for a router; a nonempty one is passed to the console and gets the switch
  // prompt.
  std::string name, lab;
  // commands are typed after configure terminal. Each want starts with '#', '-' or '!', or is a
  // plain key=value line, and is checked in EachRuleHolds.
  std::vector<std::string> commands, want;
};

// Keys built from typed names lose their odd characters: "ip vrf a=b" must yield vrf_a_b_rd and no
// vrf_a key, and "hq;[x]" yields username_hq__x__password. A port under any spelling is one
// section, keyed as interface_fa0/5 on a switch and as fa0/1 on a router.
const std::vector<Rule> kRules = {
    {"\"no\" removes a setting, with or without its value",
     "3550",
     {"interface fa0/5", "description Printer", "switchport access vlan 20", "no description",
      "no switchport access vlan 20"},
     {"!interface_fa0/5_description", "!interface_fa0/5_access_vlan"}},
    {"a later value replaces a setting; \"no\" and the setting replace each other",
     "",
     {"interface g0/0", "shutdown", "no shutdown", "ip address 10.0.0.1 255.0.0.0",
      "ip address 10.0.0.2 255.0.0.0"},
     {"g0/0_shutdown=no", "g0/0_ip=10.0.0.2_255.0.0.0", "-\n shutdown\n"}},
    {"a bare switchport and the port-security switch erase no longer setting",
     "3550",
     {"interface fa0/3", "switchport mode access", "switchport access vlan 10",
      "switchport port-security maximum 2", "switchport port-security", "switchport"},
     {"interface_fa0/3_mode=access", "interface_fa0/3_access_vlan=10",
      "interface_fa0/3_port_security_maximum=2", "interface_fa0/3_port_security=enabled"}},
    {"vlan 1 and vlan 10 are two sections",
     "3550",
     {"vlan 10", "name Sales", "vlan 1", "name Office", "interface vlan 10",
      "ip address 10.1.10.1 255.255.255.0", "interface vlan 1",
      "ip address 10.1.1.1 255.255.255.0"},
     {"vlan10_name=Sales", "vlan1_name=Office", "interface_vlan10_ip=10.1.10.1 255.255.255.0",
      "interface_vlan1_ip=10.1.1.1 255.255.255.0"}},
    {"a setting typed after going back to an earlier section stands in that one",
     "3550",
     {"interface fa0/1", "interface fa0/2", "interface fa0/1", "description Uplink", "vlan 10",
      "vlan 20", "vlan 10", "name Sales", "line vty 0 4", "line vty 5 15", "line vty 0 4",
      "password R3mote", "interface fa0/3", "interface fa0/2", "speed 100"},
     {"interface_fa0/1_description=Uplink", "!interface_fa0/2_description", "vlan10_name=Sales",
      "!vlan20_name", "line_vty0_4_password=R3mote", "!line_vty5_15_password",
      "interface_fa0/2_speed=100", "!interface_fa0/3_speed"}},
    {"Fa0/5, fastethernet 0/5 and FASTETHERNET0/5 are one section",
     "3550",
     {"interface Fa0/5", "description Printer", "interface fastethernet 0/5",
      "switchport access vlan 10", "interface FASTETHERNET0/5", "speed 100"},
     {"#interface FastEthernet0/5\n", "interface_fa0/5_description=Printer",
      "interface_fa0/5_access_vlan=10", "interface_fa0/5_speed=100"}},
    {"access-list entries add up in order, in their three host forms",
     "",
     {"access-list 20 deny host 10.10.9.77", "access-list 20 deny 10.10.9.78",
      "access-list 20 deny 10.10.9.79 0.0.0.0", "access-list 20 permit 10.10.9.1 0.0.7.255",
      "access-list 20 permit 10.10.9.1 0.0.7.255"},
     {"#access-list 20 deny host 10.10.9.77\naccess-list 20 deny host 10.10.9.78\n"
      "access-list 20 deny host 10.10.9.79\naccess-list 20 permit 10.10.8.0 0.0.7.255\n"}},
    {"\"no access-list\" removes the list, with or without an entry",
     "",
     {"access-list 20 deny host 10.10.9.77", "access-list 21 permit any", "no access-list 20",
      "access-list 22 permit any", "no access-list 22 permit any"},
     {"-access-list 20", "-access-list 22", "#access-list 21 permit any\n"}},
    {"routes and networks add up; \"no\" takes one away or, unseen, stands for the removal",
     "",
     {"ip route 10.0.0.0 255.0.0.0 Null0", "ip route 10.0.0.0 255.0.0.0 10.1.1.1",
      "no ip route 10.0.0.0 255.0.0.0 null 0", "no ip route 10.9.0.0 255.255.0.0 10.1.1.1",
      "router bgp 1", "no network 10.20.0.0 mask 255.255.255.0",
      "network 10.20.0.0 mask 255.255.0.0"},
     {"ip_route_10.0.0.0_255.0.0.0=10.1.1.1", "-Null0", "-no ",
      "executed_no_ip_route_10.9.0.0_255.255.0.0_10.1.1.1=true",
      "executed_no_network_10.20.0.0_mask_255.255.255.0=true",
      "# network 10.20.0.0 mask 255.255.0.0\n"}},
    {"\"no ip route\" with the prefix alone takes every route to it, and a new one ends that",
     "",
     {"ip route 10.1.0.0 255.255.0.0 10.9.9.1", "ip route 10.1.0.0 255.255.0.0 Null0",
      "ip route 10.2.0.0 255.255.0.0 Null0", "no ip route 10.1.0.0 255.255.0.0",
      "no ip route 10.3.0.0 255.255.0.0", "ip route 10.3.0.0 255.255.0.0 Null0"},
     {"-10.1.0.0", "#ip route 10.2.0.0 255.255.0.0 Null0\n", "-no ip route 10.3.0.0",
      "#ip route 10.3.0.0 255.255.0.0 Null0\n"}},
    {"each user is a setting of its own",
     "",
     {"username hq password hqpap1", "username branch1 password wan2go",
      "username hq password 0 other"},
     {"username_hq_password=other", "username_branch1_password=wan2go"}},
    {"virtual terminal lines configured alike in ranges read as one range",
     "3550",
     {"line vty 0 4", "password R3mote", "exec-timeout 5", "line vty 5 15", "password R3mote",
      "exec-timeout 05 00"},
     {"line_vty0_15_password=R3mote", "line_vty0_15_exec_timeout=5 0", "#line vty 0 15\n"}},
    {"a vty setting counts over the lines that have it alike, whatever else differs",
     "3550",
     {"line vty 0 4", "password R3mote", "login", "line vty 5 15", "password R3mote"},
     {"line_vty0_15_password=R3mote", "#line vty 0 4\n", "#line vty 5 15\n"}},
    {"a range configured in part is not the whole range",
     "3550",
     {"line vty 0 15", "password R3mote", "line vty 5 15", "password other"},
     {"!line_vty0_15_password", "line_vty0_4_password=R3mote", "line_vty5_15_password=other"}},
    {"a switch port takes an address only as a routed port, and loses it as a switch port",
     "3550",
     {"interface fa0/1", "ip address 172.16.1.1 255.255.255.252", "interface fa0/2",
      "no switchport", "ip address 172.16.2.1 255.255.255.252", "interface fa0/3", "no switchport",
      "ip address 172.16.3.1 255.255.255.252", "switchport"},
     {"!interface_fa0/1_ip", "interface_fa0/2_ip=172.16.2.1 255.255.255.252",
      "!interface_fa0/3_ip"}},
    {"a router's port takes an address",
     "",
     {"interface fa0/1", "ip address 172.16.1.1 255.255.255.252"},
     {"fa0/1_ip=172.16.1.1_255.255.255.252"}},
    {"a switch that speaks ISL makes a trunk only once its encapsulation is chosen",
     "3550",
     {"interface fa0/24", "switchport mode trunk", "interface fa0/23",
      "switchport trunk encapsulation dot1q", "switchport mode trunk"},
     {"!interface_fa0/24_mode", "interface_fa0/23_mode=trunk"}},
    {"a switch without ISL makes a trunk at once",
     "2950",
     {"interface fa0/24", "switchport mode trunk"},
     {"interface_fa0/24_mode=trunk"}},
    {"an interface joining a VRF loses its address",
     "",
     {"interface g0/1", "ip address 192.168.10.1 255.255.255.0", "ip vrf forwarding custa",
      "interface g0/2", "ip vrf forwarding custa", "ip address 192.168.20.1 255.255.255.0"},
     {"!g0/1_ip", "g0/1_vrf=custa", "g0/2_ip=192.168.20.1_255.255.255.0"}},
    {"a name typed into a key cannot make its line read as another key",
     "",
     {"ip vrf a=b", "rd 1:1", "username hq;[x] password p"},
     {"!vrf_a", "vrf_a_b_rd=1:1", "username_hq__x__password=p"}},
    {"\"no\" before a section's command takes the section away with all it holds",
     "3550",
     {"vlan 20", "name Engineering", "vlan 30", "name Voice", "no vlan 20", "interface vlan 20",
      "ip address 10.1.20.1 255.255.255.0", "no interface vlan 20", "line vty 0 15",
      "password R3mote", "no line vty 5 15"},
     {"!vlan20_name", "vlan30_name=Voice", "-interface Vlan20", "!interface_vlan20_ip",
      "line_vty0_4_password=R3mote", "!line_vty0_15_password", "-line vty 5"}},
    {"a routing process, a map entry and a route map clause go with their \"no\"",
     "",
     {"router eigrp 100", "variance 3", "router ospf 1", "router-id 1.1.1.1", "no router eigrp 100",
      "crypto map vpn-map 10 ipsec-isakmp", "match address 110", "crypto map vpn-map 20",
      "match address 120", "no crypto map vpn-map 10", "route-map prefer-a permit 10",
      "set local-preference 200", "no route-map prefer-a permit 10"},
     {"!eigrp_100_variance", "!executed_router_eigrp_100", "#router ospf 1\n router-id 1.1.1.1\n",
      "-match address 110", "# match address 120\n", "-route-map",
      "!executed_set_local-preference_200"}},
    {"without a transcript a show or a save leaves the configuration command as command=",
     "",
     {"vtp mode transparent", "do show vtp status", "do write memory"},
     {"command=vtp mode transparent"}},
    {"\"no hostname\" gives the device its first name back",
     "3550",
     {"hostname Access1", "no hostname"},
     {"hostname=Switch"}},
    {"a command of an enclosing mode leaves the modes inside it",
     "",
     {"interface serial0/0/0.102 point-to-point", "frame-relay interface-dlci 102",
      "ip address 10.1.2.1 255.255.255.252", "encapsulation frame-relay"},
     {"s0/0/0.102_dlci=102", "s0/0/0.102_ip=10.1.2.1_255.255.255.252",
      "s0/0/0.102_point_to_point=True", "s0/0/0.102_encapsulation=frame-relay"}},
    {"a crypto map entry is found again by its name and number",
     "",
     {"crypto map vpn-map 10 ipsec-isakmp", "exit", "crypto map vpn-map 10", "match address 110"},
     {"#crypto map vpn-map 10 ipsec-isakmp\n match address 110\n"}},
    {"a prefix-list entry is replaced by its sequence number; \"le 32\" after \"ge\" is implied",
     "",
     {"ip prefix-list long seq 5 deny 0.0.0.0/0",
      "ip prefix-list long seq 5 permit 0.0.0.0/0 ge 25 le 32"},
     {"#ip prefix-list long seq 5 permit 0.0.0.0/0 ge 25\n", "-deny"}},
    {"a keepalive is kept as its period and retries; \"no keepalive\" stays as typed",
     "",
     {"interface tunnel0", "keepalive", "interface tunnel1", "keepalive 5", "interface tunnel2",
      "keepalive 10 3", "no keepalive"},
     {"#interface Tunnel0\n keepalive 10 3\n", "tunnel1_keepalive=5_3", "# no keepalive\n",
      "!tunnel2_keepalive"}},
    {"the pre-shared key marked as typed in the clear is the same key",
     "",
     {"crypto isakmp key 0 k1 address 192.0.2.1", "crypto isakmp key k2 address 192.0.2.2"},
     {"#crypto isakmp key k1 address 192.0.2.1\n",
      "executed_crypto_isakmp_key_k2_address_192.0.2.2=true"}},
    {"debugging stands until it is turned off, in any of its forms; other commands stay run",
     "",
     {"do debug serial interface", "do undebug serial interface", "end", "show vrf", "deb ser int",
      "no debug all", "u all"},
     {"!executed_debug_serial_interface", "!executed_deb_ser_int", "executed_show_ip_vrf=true",
      "executed_show_vrf=true"}},
    {"debugging turned on again after it was turned off is on",
     "",
     {"end", "debug serial interface", "undebug all", "debug serial interface"},
     {"executed_debug_serial_interface=true"}},
    {"a \"no\" of what is not there is not shown, one of what is on by default is",
     "",
     {"interface g0/0", "no description", "no ip address", "ip vrf forwarding v", "no ip proxy-arp",
      "description up", "no description", "no cdp run", "router bgp 1",
      "no neighbor 10.0.0.9 password", "no ip prefix-list L permit 10.0.0.0/8"},
     {"#no cdp run\n", "# no ip proxy-arp\n", "-description", "-neighbor", "-prefix-list",
      "executed_no_description=true", "executed_no_ip_address=true",
      "!executed_no_ip_prefix-list_l_permit_10.0.0.0/8"}},
    {"addresses, prefixes and masks are kept in the one form a device keeps",
     "",
     {"interface tunnel0", "ipv6 address 2001:0DB8:0000:0012:0000:0000:0000:0001/064",
      "ipv6 address 2001:0:0:1:0:0:0:1/64", "ip address 010.001.002.003 255.255.255.000",
      "router bgp 1", "network 198.51.100.0", "router eigrp 100", "network 10.1.0.0",
      "network 172.16.0.0 0.0.255.255", "network 10.1.1.1 0.0.0.255", "router ospf 1",
      "network 10.0.0.0 0.255.255.255 area 0.0.1.1",
      "crypto isakmp key k1 address 192.0.2.1 255.255.255.255",
      "crypto isakmp key 0 k2 address 192.0.2.0 255.255.255.0",
      "ip prefix-list L permit 10.20.1.0/16"},
     {"executed_ipv6_address_2001:db8:0:12::1/64=true", "# ipv6 address 2001:0:0:1::1/64\n",
      "tunnel0_ip=10.1.2.3_255.255.255.0", "# network 198.51.100.0 mask 255.255.255.0\n",
      "# network 10.0.0.0\n network 172.16.0.0\n network 10.1.1.0 0.0.0.255\n",
      "# network 10.0.0.0 0.255.255.255 area 257\n",
      "#crypto isakmp key k1 address 192.0.2.1\ncrypto isakmp key k2 address 192.0.2.0 "
      "255.255.255.0\n",
      "#ip prefix-list L seq 5 permit 10.20.0.0/16\n"}},
    {"a prefix-list entry without its number takes the next, and is taken back alike",
     "",
     {"ip prefix-list L permit 10.0.0.0/8", "ip prefix-list L deny 10.1.0.0/16 le 24",
      "ip prefix-list L permit 0.0.0.0/0 ge 8 le 32", "ip prefix-list L permit 10.0.0.0/8",
      "no ip prefix-list L deny 10.1.0.0/16 le 24", "ip prefix-list L permit 0.0.0.0/0 ge 8",
      "ip prefix-list M permit 10.9.0.0/16", "ip prefix-list M permit 0.0.0.0/0 ge 9 le 32",
      "no ip prefix-list M permit 0.0.0.0/0 ge 9", "no ip prefix-list M seq 5",
      "ip prefix-list N permit 10.0.0.0/8", "ip prefix-list N seq 7 deny 10.1.0.0/16",
      "no ip prefix-list N"},
     {"#ip prefix-list L seq 5 permit 10.0.0.0/8\nip prefix-list L seq 15 permit 0.0.0.0/0 ge 8\n",
      "-seq 10", "-ip prefix-list M", "-ip prefix-list N",
      "executed_no_ip_prefix-list_m_seq_10_permit_0.0.0.0/0_ge_9=true",
      "executed_no_ip_prefix-list_n=true"}},
    {"a neighbor goes with its AS, a route map and a crypto map with their name",
     "",
     {"route-map m permit 10", "route-map m deny 20", "route-map n", "no route-map m",
      "crypto map c 10", "crypto map c 20", "no crypto map c", "router bgp 1",
      "neighbor 10.0.0.2 remote-as 2", "neighbor 10.0.0.2 password p",
      "neighbor 10.0.0.3 remote-as 3", "neighbor 10.0.0.3 next-hop-self",
      "neighbor 10.0.0.4 shutdown", "no neighbor 10.0.0.2 remote-as 2", "no neighbor 10.0.0.3",
      "no neighbor 10.0.0.4", "neighbor 10.0.0.4 remote-as 4"},
     {"-route-map m", "#route-map n permit 10\n", "-crypto map", "-10.0.0.2", "-10.0.0.3",
      "executed_no_neighbor_10.0.0.2_remote-as_2=true", "!executed_no_neighbor_10.0.0.4",
      "executed_neighbor_10.0.0.4_remote-as_4=true", "!executed_neighbor_10.0.0.4_shutdown"}},
    {"interface range sets each interface of its list and spans",
     "3550",
     {"interface range fa0/1 - 3 , FastEthernet 0/5", "switchport mode access",
      "switchport access vlan 10", "interface range fa0/7-8", "description Lab",
      "interface range fa0/9 - 8", "speed 100", "interface fa0/4", "speed 10"},
     {"interface_fa0/1_access_vlan=10", "interface_fa0/3_access_vlan=10",
      "interface_fa0/5_mode=access", "!interface_fa0/4_access_vlan",
      "interface_fa0/8_description=Lab", "interface_fa0/4_speed=10", "!interface_fa0/9_speed",
      "!interface_fa0/8_speed"}},
    {"the VLAN database makes VLANs and sets VTP on a switch that has it",
     "2950",
     {"end", "vlan database", "vlan 20 name Eng", "vlan 30", "vtp transparent", "vtp domain LAB",
      "no vlan 30", "apply", "exit", "show vlan brief"},
     {"vlan20_name=Eng", "vtp_mode=transparent", "vtp_domain=LAB", "-vlan 30",
      "executed_show_vlan_brief=true"}},
    {"isdn switch-type on an interface, frame-relay ietf and aes 256 set what they name",
     "",
     {"interface bri0", "isdn switch-type basic-net3", "interface s0/0",
      "encapsulation frame-relay ietf", "crypto isakmp policy 10", "encryption aes 256",
      "crypto isakmp policy 20", "encryption aes 128"},
     {"#interface BRI0\n isdn switch-type basic-net3\n", "!isdn_switch_type",
      "s0/0_encapsulation=frame-relay ietf", "isakmp_policy_10_encryption=aes 256",
      "isakmp_policy_20_encryption=aes"}},
};

// An empty lab means a router; any lab name means a switch, whose default hostname the "no
// hostname" rule expects back as Switch.
std::string privileged(const std::string& lab) {
  return lab.empty() ? "Router#" : "Switch#";
}

// The search resumes one past each hit, so overlapping matches count: "aa" occurs twice in "aaa".
size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SimulatorDevice, EachRuleHolds) {
  for (const Rule& rule : kRules) {
    SCOPED_TRACE(rule.name);
    // Each rule gets a fresh console, so no rule sees another's configuration.
    Console c(privileged(rule.lab), rule.lab);
    c.feed("configure terminal");
    for (const std::string& line : rule.commands) c.feed(line);
    // The result keys are read while still in configuration mode, before leaving it and showing
    // the configuration.
    const std::string ini = c.result_ini();
    // ctrl_z returns to privileged mode, where show running-config runs; its output is what feed
    // returns.
    c.ctrl_z();
    const std::string config = c.feed("show running-config");
    for (const std::string& want : rule.want) {
      // A '#' want must occur exactly once and a '-' want not at all in the running configuration;
      // '!' and plain wants are checked against the result keys.
      if (want[0] == '#')
        EXPECT_EQ(count_of(config, want.substr(1)), 1u) << want << "\n" << config;
      else if (want[0] == '-')
        EXPECT_EQ(count_of(config, want.substr(1)), 0u) << want << "\n" << config;
      else if (want[0] == '!')
        EXPECT_EQ(count_of(ini, "\n" + want.substr(1) + "="), 0u) << want << "\n" << ini;
      else
        EXPECT_EQ(count_of(ini, "\n" + want + "\r\n"), 1u) << want << "\n" << ini;
    }
  }
}

// A list the model has counts where it lets through what the model's does: the learner types
// the model's entries (in any order) and others; the model's first entry's key stands exactly
// when the lists permit and deny alike.
struct ListCase {
  std::string name;
  std::vector<std::string> model, typed;
  // model is the reference list fed as a transcript, typed the learner's lines, and alike whether
  // the two let through the same traffic.
  bool alike;
};

using Lines = std::vector<std::string>;
// a is taken by value and appended to, so the named constants used on the left are never changed.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Lines kHosts = {"access-list 20 deny host 10.10.9.77",
                      "access-list 20 permit 10.10.8.0 0.0.7.255"};
const Lines kOdd = {"access-list 5 deny 10.1.0.0 0.0.254.255",
                    "access-list 5 permit 10.1.0.0 0.0.255.255"};
const Lines kCrypto = {"access-list 110 permit ip 10.1.0.0 0.0.255.255 10.2.0.0 0.0.255.255",
                       "access-list 110 permit ip 10.1.0.0 0.0.255.255 10.3.0.0 0.0.255.255"};
const Lines kTelnet = {"access-list 101 deny tcp any host 10.0.0.1 eq 23",
                       "access-list 101 permit ip any any"};
const Lines kPrefix = {"ip prefix-list P seq 5 deny 0.0.0.0/0",
                       "ip prefix-list P seq 10 permit 0.0.0.0/0 ge 25"};

const std::vector<ListCase> kListCases = {
    {"the address just past a range let through", kHosts,
     kHosts + Lines{"access-list 20 permit 10.10.16.0"}, false},
    {"every odd third octet, by a wildcard with a gap", kOdd,
     Lines{kOdd[0], "access-list 5 permit 10.1.1.0 0.0.254.255"}, true},
    {"the odd third octets of one half", kOdd,
     Lines{kOdd[0], "access-list 5 permit 10.1.0.0 0.0.127.255"}, false},
    {"a deny first whose destination meets none of the list's", kCrypto,
     Lines{"access-list 110 deny ip 10.1.0.0 0.0.255.255 10.4.0.0 0.0.255.255"} + kCrypto, true},
    {"a deny first crossing a permit: a wider source, a narrower destination", kCrypto,
     Lines{"access-list 110 deny ip any 10.2.5.0 0.0.0.255"} + kCrypto, false},
    {"another protocol to the port kept out", kTelnet,
     Lines{"access-list 101 deny udp any host 10.0.0.1 eq 23"} + kTelnet, false},
    {"the port kept out for one source again", kTelnet,
     Lines{kTelnet[0], "access-list 101 deny tcp host 10.9.0.1 host 10.0.0.1 eq 23", kTelnet[1]},
     true},
    {"a prefix list typed from its last entry", kPrefix, Lines{kPrefix[1], kPrefix[0]}, true},
    {"the lengths up to just short of the range kept out first", kPrefix,
     kPrefix + Lines{"ip prefix-list P seq 3 deny 10.0.0.0/8 le 24"}, true},
    {"the lengths up to the range's first kept out first", kPrefix,
     kPrefix + Lines{"ip prefix-list P seq 3 deny 10.0.0.0/8 le 25"}, false},
    {"a pattern denied after it is let through, and a deny at the end",
     {"ip as-path access-list 1 permit ^$"},
     {"ip as-path access-list 1 permit ^$", "ip as-path access-list 1 deny ^$",
      "ip as-path access-list 1 deny _65099_"},
     true},
};

// The model list is handed to the console as a transcript of lines at an R1 configuration prompt.
// Each learner line must be taken with no output, and the model's first line must then show as
// executed once when the lists are alike and not at all otherwise.
TEST(SimulatorDevice, AListTheModelHasCountsWhereItLetsThroughWhatTheModelsDoes) {
  for (const ListCase& l : kListCases) {
    SCOPED_TRACE(l.name);
    std::string transcript;
    for (const std::string& line : l.model) transcript += "R1(config)#" + line + "\n";
    // An empty lab makes the console a router's, started in global configuration.
    Console c("R1(config)#", "", transcript);
    for (const std::string& line : l.typed) EXPECT_EQ(c.feed(line), "") << line;
    const std::string ini = c.result_ini();
    EXPECT_EQ(count_of(ini, "\n" + result_key("executed_" + l.model[0]) + "=true"),
              l.alike ? 1u : 0u)
        << ini;
  }
}

}  // namespace
}  // namespace pv::sim
