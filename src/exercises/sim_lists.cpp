// Lists compared by what they let through. An entry is read as rules on the bits of what it
// matches (a wildcard match is exactly that); two lists are walked together over the space of
// packets (or routes), split at the bits their first undecided entries look at, until in each
// part both lists decide at once: so every packet is decided, however the entries overlap.
#include "exercises/sim_lists.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "exercises/sim_parse.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

// A match on the bits of a field: those of `care` must equal those of `value`.
struct Field {
  uint32_t value = 0, care = 0;
};
// What a rule matches, field by field: a packet's source, destination, protocol and
// destination port; a route's address and length.
constexpr size_t kFields = 4;
using Cube = std::array<Field, kFields>;
struct Rule {
  Cube cube;
  bool permit = false;
};

constexpr uint32_t kAll = 0xFFFFFFFFu;
// The parts a comparison may walk. No list a task asks for comes near it; a list so tangled
// that telling it from another takes more counts as unlike.
constexpr size_t kMaxSteps = size_t{1} << 16;

bool all_digits(const std::string& s) {
  return !s.empty() && s.size() <= 5 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "any", "host A" or "A wildcard" at `i`.
bool read_address(const std::vector<std::string>& w, size_t& i, Field& f) {
  if (i < w.size() && w[i] == "any") {
    f = {};
    ++i;
    return true;
  }
  const bool host = i < w.size() && w[i] == "host";
  if (host) ++i;
  if (i >= w.size() || !is_address(w[i])) return false;
  const uint32_t address = address_value(w[i++]);
  uint32_t wildcard = 0;
  if (!host && i < w.size() && is_address(w[i])) wildcard = address_value(w[i++]);
  f = {address & ~wildcard, ~wildcard};
  return true;
}

// The protocol an extended entry names, as a match on the protocol field.
std::optional<Field> protocol(const std::string& word) {
  if (word == "ip") return Field{};
  if (word == "icmp") return Field{1, 0xFF};
  if (word == "tcp") return Field{6, 0xFF};
  if (word == "udp") return Field{17, 0xFF};
  return std::nullopt;
}

// An access list's entry: "access-list 20 deny host 10.0.0.1" (the source alone), or
// "access-list 110 permit tcp any host 10.0.0.1 eq 80".
bool access_rule(const std::vector<std::string>& w, Rule& rule) {
  size_t i = 2;
  if (w.size() < 4 || (w[i] != "permit" && w[i] != "deny")) return false;
  rule = Rule{{}, w[i++] == "permit"};
  Cube& c = rule.cube;
  const std::optional<Field> proto = protocol(w[i]);
  if (!proto) return read_address(w, i, c[0]) && i == w.size();
  c[2] = *proto;
  ++i;
  if (!read_address(w, i, c[0]) || !read_address(w, i, c[1])) return false;
  if (i + 2 == w.size() && w[i] == "eq" && (proto->value == 6 || proto->value == 17) &&
      all_digits(w[i + 1]) && std::stoul(w[i + 1]) <= 0xFFFF) {
    c[3] = {static_cast<uint32_t>(std::stoul(w[i + 1])), 0xFFFF};
    i += 2;
  }
  return i == w.size();
}

// "ge N" or "le N" at `i`.
bool read_bound(const std::vector<std::string>& w, size_t& i, std::string_view name,
                std::optional<uint32_t>& bound) {
  if (i + 1 >= w.size() || w[i] != name || !all_digits(w[i + 1])) return false;
  bound = std::min<uint32_t>(static_cast<uint32_t>(std::stoul(w[i + 1])), 32);
  i += 2;
  return true;
}

// A prefix list's entry, "ip prefix-list long seq 5 permit 0.0.0.0/0 ge 25": the routes whose
// first bits are the prefix's and whose length lies in its range, as rules on the address and
// on the length (one per aligned block of lengths). `seq` is its sequence number, if it has one.
bool prefix_rules(const std::vector<std::string>& w, std::vector<Rule>& out, long& seq) {
  size_t i = 3;
  if (i + 1 < w.size() && w[i] == "seq" && all_digits(w[i + 1])) {
    seq = std::stol(w[i + 1]);
    i += 2;
  }
  if (i + 1 >= w.size() || (w[i] != "permit" && w[i] != "deny")) return false;
  const bool permit = w[i++] == "permit";
  const size_t slash = w[i].find('/');
  if (slash == std::string::npos || !is_address(w[i].substr(0, slash))) return false;
  const std::string length = w[i].substr(slash + 1);
  if (!all_digits(length) || std::stoul(length) > 32) return false;
  const uint32_t address = address_value(w[i].substr(0, slash));
  const auto len = static_cast<uint32_t>(std::stoul(length));
  std::optional<uint32_t> ge, le;
  for (++i; i < w.size();)
    if (!read_bound(w, i, "ge", ge) && !read_bound(w, i, "le", le)) return false;
  // A route of the prefix is at least as long as it.
  const uint32_t lo = std::max(ge.value_or(len), len);
  const uint32_t hi = le.value_or(ge ? 32 : len);
  const uint32_t mask = len == 0 ? 0 : kAll << (32 - len);
  for (uint32_t from = lo; from <= hi;) {
    uint32_t size = 1;
    while (from % (size * 2) == 0 && from + size * 2 - 1 <= hi) size *= 2;
    out.push_back(Rule{{Field{address & mask, mask}, Field{from, ~(size - 1)}, {}, {}}, permit});
    from += size;
  }
  return true;
}

// The rules of a list in the order they decide, a prefix list's by sequence number; false
// when an entry is none this reads.
bool rules_of(const std::vector<std::string>& entries, std::vector<Rule>& out) {
  std::vector<std::pair<long, std::vector<Rule>>> ordered;
  long seq = 0;
  for (const std::string& entry : entries) {
    const std::vector<std::string> w = split_words(lcase(entry));
    std::vector<Rule> rules;
    if (w.size() > 2 && w[0] == "ip" && w[1] == "prefix-list") {
      if (!prefix_rules(w, rules, seq)) return false;
    } else {
      Rule rule;
      if (w.empty() || w[0] != "access-list" || !access_rule(w, rule)) return false;
      rules.push_back(rule);
    }
    ordered.emplace_back(seq, std::move(rules));
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [n, rules] : ordered) out.insert(out.end(), rules.begin(), rules.end());
  return true;
}

bool meets(const Cube& a, const Cube& b) {
  for (size_t f = 0; f < kFields; ++f)
    if (((a[f].value ^ b[f].value) & a[f].care & b[f].care) != 0) return false;
  return true;
}

// Two lists walked together over the packets of a part of the space.
class Comparison {
 public:
  Comparison(const std::vector<Rule>& a, const std::vector<Rule>& b) : a_(a), b_(b) {}

  // Whether the lists decide alike every packet of `part`; the entries before `from_a` and
  // `from_b` match none of them.
  bool alike(const Cube& part, size_t from_a, size_t from_b) {
    if (steps_ == kMaxSteps) return false;
    ++steps_;
    from_a = first_meeting(a_, from_a, part);
    from_b = first_meeting(b_, from_b, part);
    const std::optional<bool> da = decided(a_, from_a, part), db = decided(b_, from_b, part);
    if (da && db) return *da == *db;
    // Split at a bit the first entry of a list the part leaves undecided looks at.
    const Cube& open = !da ? a_[from_a].cube : b_[from_b].cube;
    for (size_t f = 0; f < kFields; ++f) {
      const uint32_t bits = open[f].care & ~part[f].care;
      if (bits == 0) continue;
      const uint32_t bit = std::bit_floor(bits);
      for (const uint32_t value : {uint32_t{0}, bit}) {
        Cube half = part;
        half[f] = {(half[f].value & ~bit) | value, half[f].care | bit};
        if (!alike(half, from_a, from_b)) return false;
      }
      return true;
    }
    return true;
  }

 private:
  static size_t first_meeting(const std::vector<Rule>& rules, size_t from, const Cube& part) {
    while (from < rules.size() && !meets(rules[from].cube, part)) ++from;
    return from;
  }
  // Whether a list decides the whole part one way, and which: where the first entry that
  // meets it (at `from`) matches all of it, looking at no bit the part leaves open, or where
  // no permit meets it.
  static std::optional<bool> decided(const std::vector<Rule>& rules, size_t from,
                                     const Cube& part) {
    if (from == rules.size()) return false;
    bool whole = true;
    for (size_t f = 0; f < kFields; ++f)
      whole = whole && (rules[from].cube[f].care & ~part[f].care) == 0;
    if (whole) return rules[from].permit;
    for (size_t k = from; k < rules.size(); ++k)
      if (rules[k].permit && meets(rules[k].cube, part)) return std::nullopt;
    return false;
  }

  const std::vector<Rule>& a_;
  const std::vector<Rule>& b_;
  size_t steps_ = 0;
};

// A list matched by patterns: runs of entries of one action (whose order within a run
// changes nothing), a pattern counted at its first entry only, the denies after the last
// permit left out.
std::vector<std::pair<std::string, std::set<std::string>>> pattern_runs(
    const std::vector<std::string>& entries) {
  std::vector<std::pair<std::string, std::set<std::string>>> runs;
  std::set<std::string> seen;
  for (const std::string& entry : entries) {
    std::vector<std::string> w = split_words(entry);
    const auto action = std::find_if(w.begin(), w.end(), [](const std::string& word) {
      return lcase(word) == "permit" || lcase(word) == "deny";
    });
    if (action == w.end()) continue;
    const std::string what = join(std::vector<std::string>(action + 1, w.end()));
    if (!seen.insert(what).second) continue;
    if (runs.empty() || runs.back().first != lcase(*action)) runs.push_back({lcase(*action), {}});
    runs.back().second.insert(what);
  }
  if (!runs.empty() && runs.back().first == "deny") runs.pop_back();
  return runs;
}

}  // namespace

std::string list_of_line(const Line& line) {
  if (lcase(line.text).starts_with("no ")) return "";
  if (!line.list.empty()) return line.list;
  const std::vector<std::string> w = split_words(line.identity);
  if (w.size() > 3 && w[0] == "ip" && w[1] == "prefix-list") return join({w[0], w[1], w[2]});
  return "";
}

std::map<std::string, std::vector<std::string>> lists_of(const std::vector<Line>& lines) {
  std::map<std::string, std::vector<std::string>> out;
  for (const Line& l : lines)
    if (const std::string list = list_of_line(l); !list.empty()) out[list].push_back(l.text);
  return out;
}

bool same_effect(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<Rule> ra, rb;
  if (!rules_of(a, ra) || !rules_of(b, rb)) return pattern_runs(a) == pattern_runs(b);
  return Comparison(ra, rb).alike(Cube{}, 0, 0);
}

}  // namespace pv::sim
