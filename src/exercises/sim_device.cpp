// The device model's rules: what a configuration line replaces, and the sections as the
// device shows them and the result reads them. It knows no command being typed, nor what
// shows or grades it.
#include "exercises/sim_device.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

// The most lines set_line adds to one list; a line that replaces others is still taken when the
// list is full.
constexpr size_t kMaxLines = 1024;

bool has_line(const Section& s, std::string_view identity, std::string_view text = {}) {
  return std::any_of(s.lines.begin(), s.lines.end(), [&](const Line& l) {
    // text is compared with the lcase of each line, so callers pass it in lower case.
    return l.identity == identity && (text.empty() || lcase(l.text) == text);
  });
}

// A port of a switch: its physical and channel interfaces, not VLAN interfaces or loopbacks.
bool switch_port(const Device& dev, const Section* s) {
  if (dev.kind == DeviceKind::router || s == nullptr) return false;
  return (s->identity.starts_with("interface fastethernet") ||
          s->identity.starts_with("interface gigabitethernet") ||
          s->identity.starts_with("interface port-channel")) &&
         s->identity.find('.') == std::string::npos;
}

// The vty line a section holds, or -1.
int vty_number(const Section& s) {
  if (!s.identity.starts_with("line vty ")) return -1;
  const std::string n = s.identity.substr(9);
  // Only one- or two-digit single lines count: "line vty 0 4" fails the digit check and gives -1.
  if (n.empty() || n.size() > 2 || !std::all_of(n.begin(), n.end(), ::isdigit)) return -1;
  return std::stoi(n);
}

}  // namespace

std::string vty_header(size_t from, size_t to) {
  // (0, 15) gives "line vty 0 15", and (5, 5) gives "line vty 5".
  return "line vty " + std::to_string(from) + (to > from ? " " + std::to_string(to) : "");
}

bool set_line(std::vector<Line>& lines, Line line, Pattern::Kind kind, bool negated,
              bool* removed) {
  const auto within = [](const std::string& set, const std::string& entry) {
    return entry.starts_with(set + " ");
  };
  // A line counts as the same when its identity matches. A "no" of a list kind matches every line
  // of that list. A line marked names_set also matches any line whose identity extends its own by
  // a space and more, and the reverse.
  auto same = [&](const Line& l) {
    return l.identity == line.identity ||
           (negated && kind == Pattern::Kind::list && l.list == line.list) ||
           (line.names_set && within(line.identity, l.identity)) ||
           (l.names_set && within(l.identity, line.identity));
  };
  const auto first = std::find_if(lines.begin(), lines.end(), same);
  const bool found = first != lines.end();
  if (found && removed != nullptr) *removed = true;
  const size_t at = static_cast<size_t>(first - lines.begin());
  std::erase_if(lines, same);
  // A "no" of a list, or of an entry that was there, only removes; any other "no" line is kept in
  // place to stand for the removal.
  if (negated && (kind == Pattern::Kind::list || (kind == Pattern::Kind::entry && found)))
    return true;
  if (!found && lines.size() >= kMaxLines) return false;
  // A changed setting keeps its place; an entry typed again stays where it was.
  lines.insert(lines.begin() + static_cast<long>(std::min(at, lines.size())), std::move(line));
  return true;
}

std::vector<Line> shown_lines(const std::vector<Line>& lines) {
  std::vector<Line> out;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
               [](const Line& l) { return !l.hidden; });
  return out;
}

namespace {

// The virtual terminal lines by number.
std::map<int, const Section*> vty_lines(const Device& dev) {
  std::map<int, const Section*> vty;
  for (const Section& s : dev.sections)
    if (const int n = vty_number(s); n >= 0) vty[n] = &s;
  return vty;
}

// Only the texts are compared, in order, and the counts must be equal.
bool same_text(const std::vector<Line>& a, const std::vector<Line>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Line& x, const Line& y) { return x.text == y.text; });
}

// Ranges of neighbouring vty lines whose part (all their settings, or one) is alike, each
// a section holding that part; a range where the part is empty is left out when `skip_empty`.
void vty_ranges(const std::map<int, const Section*>& vty,
                const std::function<std::vector<Line>(const Section&)>& part, bool skip_empty,
                std::vector<Section>& out) {
  for (auto it = vty.begin(); it != vty.end();) {
    const std::vector<Line> lines = part(*it->second);
    auto end = std::next(it);
    // A range grows while the numbers run on without a gap and the part's texts match the first
    // line's: "login" on 0 to 4 alone gives "line vty 0 4" and "line vty 5 15".
    while (end != vty.end() && end->first == std::prev(end)->first + 1 &&
           same_text(part(*end->second), lines))
      ++end;
    const std::string header =
        vty_header(static_cast<size_t>(it->first), static_cast<size_t>(std::prev(end)->first));
    if (!skip_empty || !lines.empty()) out.push_back(Section{header, header, lines, header});
    it = end;
  }
}

}  // namespace

// Other sections keep their order; all the vty lines are replaced by their ranges at the place of
// the first vty section.
std::vector<Section> shown_sections(const Device& dev) {
  const std::map<int, const Section*> vty = vty_lines(dev);
  std::vector<Section> out;
  bool vty_done = false;
  for (const Section& s : dev.sections) {
    if (vty_number(s) < 0) {
      out.push_back(s);
    } else if (!vty_done) {
      vty_done = true;
      // Neighbouring lines configured alike make one range.
      vty_ranges(
          vty, [](const Section& line) { return shown_lines(line.lines); }, false, out);
    }
  }
  return out;
}

std::vector<Section> graded_sections(const Device& dev) {
  std::vector<Section> out = shown_sections(dev);
  for (Section& s : out)
    if (s.identity.starts_with("line vty ")) s.lines.clear();  // their headers stay
  // Each distinct vty setting identity is listed once, in order of first appearance over the lines
  // by number. Its ranges are appended after all shown sections, and ranges without that setting
  // are left out.
  std::vector<std::string> settings;
  const std::map<int, const Section*> vty = vty_lines(dev);
  for (const auto& [n, section] : vty)
    for (const Line& l : section->lines)
      if (std::find(settings.begin(), settings.end(), l.identity) == settings.end())
        settings.push_back(l.identity);
  for (const std::string& setting : settings) {
    const auto part = [&](const Section& line) {
      std::vector<Line> lines;
      std::copy_if(line.lines.begin(), line.lines.end(), std::back_inserter(lines),
                   [&](const Line& l) { return l.identity == setting; });
      return lines;
    };
    vty_ranges(vty, part, true, out);
  }
  return out;
}

std::string refusal(const Device& dev, const Section* section, const Line& line, bool negated) {
  // A "no" form is never refused.
  if (negated) return "";
  if (line.identity == "ip address" && switch_port(dev, section) &&
      !has_line(*section, "switchport", "no switchport"))
    return "% This port is a switch port: \"no switchport\" makes it a routed port, which can "
           "take an address.\n";
  // On a switch_isl port a trunk needs an encapsulation line saying isl or dot1q first.
  if (line.identity == "switchport mode" && lcase(line.text) == "switchport mode trunk" &&
      dev.kind == DeviceKind::switch_isl && switch_port(dev, section) &&
      !has_line(*section, "switchport trunk encapsulation", "switchport trunk encapsulation isl") &&
      !has_line(*section, "switchport trunk encapsulation", "switchport trunk encapsulation dot1q"))
    return "% Command rejected: this switch also speaks ISL, so choose the trunk encapsulation "
           "(dot1q or isl) before making the port a trunk.\n";
  return "";
}

std::string side_effects(const Device& dev, Section* section, const Line& line, bool negated) {
  if (section == nullptr) return "";
  // Only "ip vrf forwarding", set or removed, and "switchport" set on a switch port take effect.
  // Either drops the first shown "ip address" line of the section.
  const bool vrf = line.identity == "ip vrf forwarding";
  const bool to_switch_port =
      !negated && line.identity == "switchport" && switch_port(dev, section);
  if (!vrf && !to_switch_port) return "";
  const auto address =
      std::find_if(section->lines.begin(), section->lines.end(),
                   [](const Line& l) { return l.identity == "ip address" && !l.hidden; });
  if (address == section->lines.end()) return "";
  // substr(10) drops "interface " from the header, and substr(11) drops "ip address " from the
  // address line.
  std::string message = "% The address of " + section->header.substr(10) + " (" +
                        address->text.substr(11) + ") is removed: ";
  message += vrf ? "an interface that joins or leaves a VRF loses its address.\n"
                 : "a switch port has no address.\n";
  section->lines.erase(address);
  return message;
}

}  // namespace pv::sim
