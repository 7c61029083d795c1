/*
 * Builds the text that privileged exec commands print, reading a Device's global lines and
 * sections and changing nothing. priv_output compares the joined words against a few whole
 * commands first: the running configuration, the IP interface and VLAN tables, the BGP summary,
 * and fixed answers for copy and erase. After that come undebug, any other non-show command, one
 * interface's own settings, and then the configured lines that the kConfigured table ties to a
 * show command. Each table pads a column to its width, or to one past a longer value, so a long
 * value pushes the next column right instead of running into it.
 */
#include "exercises/sim_show.hpp"

#include <algorithm>

#include "exercises/sim_device.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

std::string line_of(const Section& s, std::string_view setting) {
  for (const Line& l : s.lines)
    if (l.text.starts_with(setting)) return l.text.substr(setting.size());
  return "";
}

std::string ip_brief(const Device& dev) {
  std::string out = "Interface            IP address                       Status\n";
  for (const Section& s : dev.sections) {
    if (!s.header.starts_with("interface ")) continue;
    std::string address = line_of(s, "ip address ");
    if (address.empty()) address = "unassigned";
    // An interface reads as down only while some line is exactly "shutdown"; otherwise it reports
    // "up".
    const bool down = std::any_of(s.lines.begin(), s.lines.end(),
                                  [](const Line& l) { return l.text == "shutdown"; });
    // 10 is the length of "interface ", so what is left is the interface's name.
    std::string name = s.header.substr(10);
    // A short name such as "fa0/1" is padded to 21 characters; a 25-character name becomes 26
    // wide.
    name.resize(std::max<size_t>(name.size() + 1, 21), ' ');
    address.resize(std::max<size_t>(address.size() + 1, 33), ' ');
    out += name + address + (down ? "administratively down" : "up") + "\n";
  }
  return out;
}

std::string vlan_brief(const Device& dev) {
  // VLAN 1 is always printed first as "default" with no ports, whatever the sections hold.
  std::string out = "VLAN Name                             Ports\n1    default\n";
  for (const Section& s : dev.sections) {
    if (!s.header.starts_with("vlan ")) continue;
    std::string id = s.header.substr(5), ports;
    // Every section is scanned. A port is listed when its access vlan text equals the VLAN's id
    // text exactly, so "10" matches "switchport access vlan 10" but not "010".
    for (const Section& i : dev.sections)
      if (line_of(i, "switchport access vlan ") == id)
        ports += (ports.empty() ? "" : ", ") + i.header.substr(10);
    std::string name = line_of(s, "name ");
    id.resize(std::max<size_t>(id.size() + 1, 5), ' ');
    name.resize(std::max<size_t>(name.size() + 1, 33), ' ');
    out += id + name + ports + "\n";
  }
  return out;
}

// The configured settings of the interface a show command names, if the model has it.
std::string interface_settings(const Device& dev, const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    InterfaceName n;
    std::string joined = w;
    // Spaces are removed, so a word with spaces inside it can still read as one interface name.
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    if (!interface_name(joined, n)) continue;
    for (const Section& s : dev.sections)
      if (s.identity == lcase("interface " + n.full)) {
        std::string out = n.full + " is configured with:\n";
        for (const Line& l : shown_lines(s.lines)) out += " " + l.text + "\n";
        return out;
      }
    // The first word that names an interface decides the answer. With no section for that
    // interface, it reports defaults, and later words are not tried.
    return n.full + " has no settings beyond its defaults.\n";
  }
  return "";
}

// BGP's neighbors as configured: the simulator runs no session with them.
std::string bgp_summary(const Device& dev) {
  const auto bgp = std::find_if(dev.sections.begin(), dev.sections.end(), [](const Section& s) {
    // Only the first "router bgp" section is reported.
    return s.identity.starts_with("router bgp ");
  });
  if (bgp == dev.sections.end())
    return "% BGP is not running here: no \"router bgp\" is configured.\n";
  // 11 is the length of "router bgp ", so what is left is the AS number.
  std::string out = "BGP of AS " + bgp->header.substr(11) +
                    ". The simulator runs no BGP session, so no neighbor is ever up.\n"
                    "Neighbor        AS         State\n";
  for (const Line& l : bgp->lines) {
    const std::vector<std::string> w = split_words(l.text);
    // Only four-word "neighbor X remote-as N" lines become rows, and each row shows Idle.
    if (w.size() != 4 || w[0] != "neighbor" || w[2] != "remote-as") continue;
    std::string neighbor = w[1], as = w[3];
    neighbor.resize(std::max<size_t>(neighbor.size() + 1, 16), ' ');
    as.resize(std::max<size_t>(as.size() + 1, 11), ' ');
    out += neighbor + as + "Idle\n";
  }
  return out;
}

// The show commands of protocols the simulator does not run, answered with the
// configuration they would work from: its lines and sections that start alike.
struct Configured {
  std::string_view command, start;
};
constexpr Configured kConfigured[] = {
    {"show access-lists", "access-list "},
    {"show ip access-lists", "access-list "},
    {"show ip prefix-list", "ip prefix-list "},
    {"show ip as-path-access-list", "ip as-path "},
    {"show ip community-list", "ip community-list "},
    {"show route-map", "route-map "},
    {"show crypto map", "crypto map "},
    {"show crypto isakmp policy", "crypto isakmp "},
    {"show ip protocols", "router "},
    {"show ip nat translations", "ip nat "},
    {"show ip nat statistics", "ip nat "},
    {"show vtp status", "vtp "},
    {"show spanning-tree summary", "spanning-tree "},
    {"show ip vrf", "ip vrf "},
};

std::string configured_for(const Device& dev, const std::string& command) {
  // Rows are matched by prefix in table order, and the first match wins, so "show ip nat
  // statistics" followed by more words still takes the nat statistics row.
  const auto row =
      std::find_if(std::begin(kConfigured), std::end(kConfigured),
                   [&](const Configured& c) { return command.starts_with(c.command); });
  if (row == std::end(kConfigured)) return "";
  std::string found;
  for (const Line& l : shown_lines(dev.global))
    if (l.text.starts_with(row->start)) found += l.text + "\n";
  // Sections are matched on their header and printed with their lines indented one space.
  for (const Section& s : shown_sections(dev)) {
    if (!s.header.starts_with(row->start)) continue;
    found += s.header + "\n";
    for (const Line& l : shown_lines(s.lines)) found += " " + l.text + "\n";
  }
  const std::string head =
      "The simulator runs no protocol and carries no traffic, so it shows what is configured "
      "for this command";
  return found.empty() ? head + ": nothing yet.\n" : head + ":\n" + found;
}

}  // namespace

std::string running_config(const Device& dev) {
  // The hostname comes from dev.hostname, so the global line whose identity is "hostname" is
  // skipped below and not printed twice.
  std::string out = "Current configuration:\n!\nhostname " + dev.hostname + "\n!\n";
  for (const Line& l : shown_lines(dev.global))
    if (l.identity != "hostname") out += l.text + "\n";
  for (const Section& s : shown_sections(dev)) {
    out += "!\n" + s.header + "\n";
    for (const Line& l : shown_lines(s.lines)) out += " " + l.text + "\n";
  }
  return out + "!\nend\n";
}

std::string priv_output(const Device& dev, const Pattern& p,
                        const std::vector<std::string>& words) {
  const std::string text = join(words);
  // These tests compare the whole joined text, so a command with extra words falls through to the
  // checks further down.
  if (text == "show running-config") return running_config(dev);
  if (text == "show ip interface brief") return ip_brief(dev);
  if (text == "show vlan brief") return vlan_brief(dev);
  if (text == "show ip bgp summary") return bgp_summary(dev);
  if (text == "copy running-config startup-config") return "The running configuration is saved.\n";
  if (text == "erase startup-config") return "The saved configuration is erased.\n";
  if (p.words[0] == "undebug") return "That debugging is off now.\n";
  if (p.words[0] != "show")
    return "The simulator carries no traffic, so there is nothing to report.\n";
  if (std::string s = interface_settings(dev, words); !s.empty()) return s;
  if (std::string s = configured_for(dev, text); !s.empty()) return s;
  return "The simulator does not keep what this command shows; \"show running-config\" lists "
         "the configuration.\n";
}

}  // namespace pv::sim
