/*
 * Rewrites typed values into the forms a configuration keeps. IPv6 prefixes are parsed into eight
 * groups and written short. IPv4 prefixes have their host bits cleared, and classful masks are
 * derived from an address's leading bits. implied_form rewrites network and key commands into the
 * form their section implies, and interface_range expands spans of ports into interface names
 * through interface_name.
 */
#include "exercises/sim_forms.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "exercises/sim_parse.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

// True for 1 to most characters, all of them digits.
bool digits(std::string_view s, size_t most) {
  return !s.empty() && s.size() <= most && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// A prefix length of at most `most`, "/" before it; -1 when there is none.
int prefix_length(std::string_view typed, size_t slash, int most) {
  // At most three digits are read, so stoi stays in range; "/129" for IPv6 gives -1.
  if (slash == std::string_view::npos || !digits(typed.substr(slash + 1), 3)) return -1;
  const int n = std::stoi(std::string(typed.substr(slash + 1)));
  return n <= most ? n : -1;
}

// The groups of one side of "::" ("2001:db8"), appended; false on a malformed group.
bool hex_groups(std::string_view side, std::vector<uint16_t>& out) {
  // An empty side, as before "::" in "::1", adds no groups.
  if (side.empty()) return true;
  for (size_t from = 0;;) {
    const size_t colon = std::min(side.find(':', from), side.size());
    const std::string_view group = side.substr(from, colon - from);
    if (group.empty() || group.size() > 4 || !std::all_of(group.begin(), group.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c));
        }))
      return false;
    out.push_back(static_cast<uint16_t>(std::stoul(std::string(group), nullptr, 16)));
    if (colon == side.size()) return true;
    from = colon + 1;
  }
}

// The eight groups written short: the first longest run of two or more zero groups as "::".
std::string short_ipv6(const std::array<uint16_t, 8>& g) {
  // best 8 means no run. Starting best_size at 1 leaves single zero groups uncompressed, and ">"
  // keeps the first of equal runs: 2001:db8:0:0:1:0:0:1 gives "2001:db8::1:0:0:1".
  size_t best = 8, best_size = 1;
  for (size_t i = 0; i < 8;) {
    size_t j = i;
    while (j < 8 && g[j] == 0) ++j;
    if (j - i > best_size) best = i, best_size = j - i;
    i = j > i ? j : i + 1;
  }
  std::string out;
  for (size_t i = 0; i < 8;) {
    if (i == best) {
      out += "::";
      i += best_size;
      continue;
    }
    if (!out.empty() && out.back() != ':') out += ':';
    static constexpr char kHex[] = "0123456789abcdef";
    std::string group;
    // Each group is written in lower-case hex without leading zeros, and a zero group as "0".
    for (uint16_t v = g[i]; group.empty() || v != 0; v = static_cast<uint16_t>(v >> 4))
      group.insert(group.begin(), kHex[v & 0xF]);
    out += group;
    ++i;
  }
  return out;
}

}  // namespace

bool ipv6_prefix(std::string_view typed, std::string* kept) {
  const size_t slash = typed.find('/');
  const int length = prefix_length(typed, slash, 128);
  if (length < 0) return false;
  const std::string_view address = typed.substr(0, slash);
  const size_t gap = address.find("::");
  // A second "::" makes the address invalid.
  if (gap != std::string_view::npos && address.find("::", gap + 1) != std::string_view::npos)
    return false;
  std::vector<uint16_t> head, tail;
  const bool gapped = gap != std::string_view::npos;
  if (!hex_groups(gapped ? address.substr(0, gap) : address, head) ||
      (gapped && !hex_groups(address.substr(gap + 2), tail)))
    return false;
  // Without "::" exactly eight groups are needed; with it at most seven, since the gap stands for
  // at least one zero group.
  if (gapped ? head.size() + tail.size() > 7 : head.size() != 8) return false;
  std::array<uint16_t, 8> groups{};
  std::copy(head.begin(), head.end(), groups.begin());
  // The tail fills the last groups, and the zero-initialised groups between head and tail form the
  // gap.
  std::copy(tail.begin(), tail.end(), groups.end() - static_cast<long>(tail.size()));
  if (kept != nullptr) *kept = short_ipv6(groups) + "/" + std::to_string(length);
  return true;
}

bool ipv4_prefix(std::string_view typed, std::string* kept) {
  const size_t slash = typed.find('/');
  const int length = prefix_length(typed, slash, 32);
  if (length < 0 || !is_address(typed.substr(0, slash))) return false;
  const uint32_t mask = length == 0 ? 0 : ~0u << (32 - length);
  if (kept != nullptr)
    *kept =
        address_text(address_value(typed.substr(0, slash)) & mask) + "/" + std::to_string(length);
  return true;
}

uint32_t classful_mask(uint32_t address) {
  // Leading bits 0, 10 and 110 give classes A, B and C; any other address gives 0.
  if (address >> 31 == 0) return 0xFF000000u;
  if (address >> 30 == 2) return 0xFFFF0000u;
  if (address >> 29 == 6) return 0xFFFFFF00u;
  return 0;
}

namespace {

// EIGRP's "network": without a wildcard the address's classful network; with one, the
// address cut to it, the wildcard left out where it is the class's.
std::string eigrp_network(const std::vector<std::string>& w) {
  const uint32_t typed = address_value(w[1]);
  const uint32_t wildcard = w.size() == 3 ? address_value(w[2]) : ~classful_mask(typed);
  // A class D or E address with no wildcard is kept as typed.
  if (w.size() == 2 && classful_mask(typed) == 0) return join(w);
  const uint32_t network = typed & ~wildcard;
  if (classful_mask(network) != 0 && wildcard == ~classful_mask(network))
    return "network " + address_text(network);
  return "network " + address_text(network) + " " + address_text(wildcard);
}

}  // namespace

std::string implied_form(const std::string& text, std::string_view section) {
  const std::vector<std::string> w = split_words(text);
  const bool network = w.size() >= 2 && w[0] == "network" && is_address(w[1]);
  if (network && section.starts_with("router bgp ") && w.size() == 2 &&
      classful_mask(address_value(w[1])) != 0)
    return text + " mask " + address_text(classful_mask(address_value(w[1])));
  // An OSPF area written as an address ("area 0.0.0.1") is the area of that number.
  if (network && w.size() == 5 && w[3] == "area" && is_address(w[4]))
    return join({w.begin(), w.begin() + 4}) + " " + std::to_string(address_value(w[4]));
  if (network && section.starts_with("router eigrp ") &&
      (w.size() == 2 || (w.size() == 3 && is_address(w[2]))))
    return eigrp_network(w);
  // "crypto isakmp key K address A 255.255.255.255" names the host A alone.
  if (w.size() == 7 && w[1] == "isakmp" && w[4] == "address" && is_address(w[6]) &&
      address_value(w[6]) == 0xFFFFFFFFu)
    return join(std::vector<std::string>(w.begin(), w.end() - 1));
  return text;
}

std::string interface_range(std::string_view text, std::vector<InterfaceName>& out) {
  constexpr size_t kMost = 64;
  std::string all(text);
  // Spaces are removed first, so "fa0/1 - 3" is read as "fa0/1-3" and gives fa0/1, fa0/2 and
  // fa0/3.
  std::erase_if(all, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  for (size_t from = 0; from <= all.size();) {
    const size_t comma = std::min(all.find(',', from), all.size());
    const std::string part = all.substr(from, comma - from);
    from = comma + 1;
    const size_t first_digit = part.find_first_of("0123456789");
    // The dash is looked for only after the first digit, so the hyphen in "port-channel" is not
    // taken as a span.
    const size_t dash = part.find('-', first_digit == std::string::npos ? 0 : first_digit);
    const std::string start = part.substr(0, dash);
    size_t number = start.size();
    while (number > 0 && std::isdigit(static_cast<unsigned char>(start[number - 1]))) --number;
    InterfaceName name;
    const std::string end =
        dash == std::string::npos ? start.substr(number) : part.substr(dash + 1);
    // The start's trailing number may hold at most three digits and must not exceed the end. On an
    // error, out keeps the names of the parts before it; an empty part, such as after a trailing
    // comma, is refused.
    if (!interface_name(start, name) || number == start.size() || !digits(end, 3) ||
        start.size() - number > 3 || std::stoul(end) < std::stoul(start.substr(number)))
      return "% \"" + part + "\" is not a port or a span of ports (\"fa0/1 - 5\").\n";
    for (size_t n = std::stoul(start.substr(number)); n <= std::stoul(end); ++n) {
      if (out.size() >= kMost) return "% A range takes at most 64 ports.\n";
      interface_name(start.substr(0, number) + std::to_string(n), name);
      out.push_back(name);
    }
  }
  return "";
}

}  // namespace pv::sim
