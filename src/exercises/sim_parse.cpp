#include "exercises/sim_parse.hpp"
#include "exercises/sim_forms.hpp"
#include "platform/vbtext.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

namespace pv::sim {

std::vector<std::string> split_words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

std::string join(const std::vector<std::string>& words, std::string_view sep) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += sep;
    out += w;
  }
  return out;
}

namespace {

bool is_param(std::string_view w) {
  return !w.empty() && w.front() == '<';
}

Pattern make_pattern(const CommandSpec& spec) {
  Pattern p;
  p.spec = &spec;
  std::string_view text = spec.pattern;
  if (!text.empty() && (text.front() == '+' || text.front() == '*')) {
    p.kind = text.front() == '+' ? Pattern::Kind::entry : Pattern::Kind::list;
    text.remove_prefix(1);
  }
  p.removal_only = text.starts_with('-');
  p.shows_no = text.starts_with('~');
  if (p.removal_only || p.shows_no) text.remove_prefix(1);
  std::vector<size_t> bars;
  for (std::string& w : split_words(text)) {
    if (w == "|")
      bars.push_back(p.words.size());
    else
      p.words.push_back(std::move(w));
  }
  const size_t n = p.words.size();
  const auto first_param = std::find_if(p.words.begin(), p.words.end(),
                                        [](const std::string& w) { return is_param(w); });
  p.value_from = !bars.empty() ? bars[0]
                 : p.enters() || p.kind != Pattern::Kind::setting
                     ? n
                     : static_cast<size_t>(first_param - p.words.begin());
  p.value_to = bars.size() > 1 ? bars[1] : n;
  // An entry's "|" marks the shortest "no" form, which takes all the entries it names; a
  // removal names its set by all its words.
  if (p.kind == Pattern::Kind::entry || p.removal_only) p.value_from = p.value_to = n;
  p.bare = p.kind == Pattern::Kind::entry ? (bars.empty() ? n : bars[0])
           : p.value_to < n               ? n
                                          : p.value_from;
  return p;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

bool is_keyword_prefix(std::string_view typed, std::string_view keyword) {
  return !typed.empty() && lcase(keyword).starts_with(lcase(typed));
}

}  // namespace

bool is_address(std::string_view s) {
  std::string t(s);
  if (std::count(t.begin(), t.end(), '.') != 3) return false;
  std::replace(t.begin(), t.end(), '.', ' ');
  const auto parts = split_words(t);
  return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
           return all_digits(p) && p.size() <= 3 && std::stoi(p) <= 255;
         });
}

uint32_t address_value(std::string_view s) {
  std::string t(s);
  std::replace(t.begin(), t.end(), '.', ' ');
  uint32_t v = 0;
  for (const std::string& part : split_words(t))
    v = (v << 8) | static_cast<uint32_t>(std::stoul(part) & 0xFF);
  return v;
}

std::string address_text(uint32_t v) {
  return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." +
         std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

namespace {

// How many words an interface name takes at `i`: "fa0/1", or "FastEthernet 0/1" (0: none).
size_t interface_fits(const std::vector<std::string>& words, size_t i) {
  InterfaceName name;
  if (interface_name(words[i], name)) return 1;
  if (i + 1 < words.size() && interface_name(words[i] + words[i + 1], name) &&
      std::isdigit(static_cast<unsigned char>(words[i + 1].front())))
    return 2;
  return 0;
}

// How many words an access-list match takes at `i`: "any", "host A", "A wildcard" or "A"
// alone (a host); 0: none.
size_t match_fits(const std::vector<std::string>& words, size_t i) {
  const std::string& w = words[i];
  if (is_keyword_prefix(w, "any")) return 1;
  const bool next_address = i + 1 < words.size() && is_address(words[i + 1]);
  if (w.size() >= 2 && is_keyword_prefix(w, "host")) return next_address ? 2 : 0;
  if (!is_address(w)) return 0;
  return next_address ? 2 : 1;
}

// How many words a parameter takes at `i` (0: it does not fit).
size_t param_fits(std::string_view param, const std::vector<std::string>& words, size_t i) {
  const std::string& w = words[i];
  if (param == "<num>") return all_digits(w) && w.size() <= 10 ? 1 : 0;
  if (param == "<ip>") return is_address(w) ? 1 : 0;
  if (param == "<ipv6>") return ipv6_prefix(w) ? 1 : 0;
  if (param == "<prefix>") return ipv4_prefix(w) ? 1 : 0;
  if (param == "<if>") return interface_fits(words, i);
  if (param == "<match>") return match_fits(words, i);
  return 1;  // <word>, <text>
}

// The walks that take the word as the rest of an earlier word (the second word of a name, or
// more of a text) go on at once into `next`; `alive` keeps those that still wait for theirs.
void carry_taken(std::vector<Walk>& alive, std::vector<Walk>& next, const std::string& word) {
  std::vector<Walk> open;
  for (Walk& a : alive) {
    if (!a.skip_next && !a.rest_taken) {
      open.push_back(std::move(a));
      continue;
    }
    a.typed.back() += " " + word;
    a.skip_next = false;
    next.push_back(std::move(a));
  }
  alive = std::move(open);
}

// The keyword the typed word `w` stands for among the walks' next words: the one it spells
// whole, else the one it begins; "" where it is none. Two it begins are ambiguous.
std::optional<std::string> chosen_keyword(const std::vector<Walk>& alive, const std::string& w) {
  const auto& pats = patterns();
  std::set<std::string> keywords;
  std::string exact;
  for (const Walk& a : alive) {
    const auto& pw = pats[a.pattern].words;
    if (a.typed.size() != a.pos || a.pos >= pw.size() || is_param(pw[a.pos])) continue;
    // A number in a pattern ("le 32") is typed whole.
    const bool number = all_digits(pw[a.pos]);
    if (number ? pw[a.pos] == w : pw[a.pos].starts_with(w)) keywords.insert(pw[a.pos]);
    if (pw[a.pos] == w) exact = w;
  }
  if (!exact.empty()) return exact;
  if (keywords.size() > 1) return std::nullopt;
  return keywords.empty() ? "" : *keywords.begin();
}

// The walk `a` one word on, taking the keyword `chosen` or else the typed word as its
// parameter; none where its next word is neither.
std::optional<Walk> advanced(const Walk& a, const std::string& chosen,
                             const std::vector<std::string>& words, size_t i) {
  const auto& pw = patterns()[a.pattern].words;
  if (a.typed.size() != a.pos || a.pos >= pw.size()) return std::nullopt;
  Walk n = a;
  if (!chosen.empty()) {
    if (pw[a.pos] != chosen) return std::nullopt;
    n.typed.push_back(chosen);
  } else {
    const size_t took = is_param(pw[a.pos]) ? param_fits(pw[a.pos], words, i) : 0;
    if (took == 0) return std::nullopt;
    n.typed.push_back(words[i]);
    n.skip_next = took == 2;
    n.rest_taken = pw[a.pos] == "<text>";
  }
  ++n.pos;
  return n;
}

// The walks after one more word, or the fault it causes.
Fault step(std::vector<Walk>& alive, const std::vector<std::string>& words, size_t i) {
  std::vector<Walk> next;
  carry_taken(alive, next, words[i]);
  const std::optional<std::string> chosen = chosen_keyword(alive, lcase(words[i]));
  if (!chosen) return Fault::ambiguous;
  for (const Walk& a : alive)
    if (std::optional<Walk> n = advanced(a, *chosen, words, i)) next.push_back(std::move(*n));
  alive = std::move(next);
  return alive.empty() ? Fault::unknown : Fault::none;
}

}  // namespace

const std::vector<Pattern>& patterns() {
  static const std::vector<Pattern> all = [] {
    std::vector<Pattern> out;
    for (const CommandSpec& spec : command_table()) out.push_back(make_pattern(spec));
    return out;
  }();
  return all;
}

std::string_view fault_text(Fault fault) {
  switch (fault) {
    case Fault::unknown:
      return "% Not understood at the mark: no command or value fits there.";
    case Fault::ambiguous:
      return "% Ambiguous at the mark: type more letters to tell the words apart.";
    case Fault::incomplete:
      return kIncomplete;
    case Fault::none:
      break;
  }
  return "";
}

std::vector<size_t> mode_patterns(std::string_view mode, DeviceKind kind) {
  std::vector<size_t> out;
  const auto& pats = patterns();
  for (size_t i = 0; i < pats.size(); ++i) {
    const std::string_view m = pats[i].spec->mode;
    if (m == mode || ((mode == "config-subif" || mode == "config-if-range") && m == "config-if") ||
        (mode == "priv" && (m == "exec" || (m == "switch-priv" && kind != DeviceKind::router))))
      out.push_back(i);
  }
  return out;
}

MatchResult walk(const std::vector<size_t>& candidates, const std::vector<std::string>& words,
                 bool negated) {
  MatchResult m;
  for (size_t c : candidates) {
    Walk w;
    w.pattern = c;
    m.alive.push_back(std::move(w));
  }
  for (size_t i = 0; i < words.size(); ++i) {
    std::vector<Walk> before = m.alive;
    m.fault = step(m.alive, words, i);
    if (m.fault != Fault::none) {
      m.at = i;
      m.alive = std::move(before);  // where it stood before the word that went wrong
      return m;
    }
  }
  if (complete_walks(m, negated).empty()) {
    m.fault = Fault::incomplete;
    m.at = words.size();
  }
  return m;
}

std::string banner_text(std::string_view typed, bool* closed) {
  const size_t delimiter = typed.starts_with("^C") ? 2 : 1;
  const size_t end = typed.size() > delimiter ? typed.find(typed.substr(0, delimiter), delimiter)
                                              : std::string_view::npos;
  if (closed != nullptr) *closed = end != std::string_view::npos;
  const std::string_view text = typed.substr(std::min(delimiter, typed.size()));
  return std::string(end == std::string_view::npos ? text : text.substr(0, end - delimiter));
}

std::vector<size_t> exec_patterns() {
  std::vector<size_t> out = mode_patterns("priv");
  std::erase_if(out, [](size_t i) { return patterns()[i].enters(); });
  return out;
}

namespace {

size_t common_prefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// How much of `w` an address could start with ("10.1.1.3" of "10.1.1.300").
size_t address_prefix(std::string_view w) {
  size_t parts = 1, digits = 0, value = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == '.') {
      if (digits == 0 || ++parts > 4) return i;
      digits = value = 0;
    } else if (std::isdigit(static_cast<unsigned char>(w[i]))) {
      value = value * 10 + static_cast<size_t>(w[i] - '0');
      if (++digits > 3 || value > 255) return i;
    } else {
      return i;
    }
  }
  return w.size();
}

size_t number_prefix(std::string_view w) {
  size_t n = 0;
  while (n < w.size() && std::isdigit(static_cast<unsigned char>(w[n]))) ++n;
  return n;
}

// How much of `w` an IPv6 address could start with: groups of up to four hex digits
// between colons, one "::" among them.
size_t ipv6_prefix_of(std::string_view w) {
  size_t digits = 0;
  bool gap = false;
  for (size_t i = 0; i < w.size(); ++i) {
    if (std::isxdigit(static_cast<unsigned char>(w[i]))) {
      if (++digits > 4) return i;
      continue;
    }
    if (w[i] != ':') return i;
    const bool double_colon = i + 1 < w.size() && w[i + 1] == ':';
    if (double_colon && i + 2 < w.size() && w[i + 2] == ':') return i + 2;
    if (double_colon && gap) return i + 1;
    if (!double_colon && digits == 0) return i;
    gap = gap || double_colon;
    i += double_colon ? 1 : 0;
    digits = 0;
  }
  return w.size();
}

// How much of `w` could be a prefix length of at most `most` after its address's `at`.
size_t length_prefix(std::string_view w, size_t at, int most) {
  if (at >= w.size() || w[at] != '/') return at;
  size_t n = at + 1;
  for (int v = 0; n < w.size() && n < at + 4 && std::isdigit(static_cast<unsigned char>(w[n])); ++n)
    if ((v = v * 10 + (w[n] - '0')) > most) break;
  return n;
}

// How much of `w` a value of the parameter could start with.
size_t param_prefix(std::string_view param, std::string_view w) {
  if (param == "<num>") return number_prefix(w);
  if (param == "<ip>") return address_prefix(w);
  if (param == "<prefix>") return length_prefix(w, address_prefix(w), 32);
  if (param == "<ipv6>") return length_prefix(w, ipv6_prefix_of(w), 128);
  if (param == "<match>")
    return std::max({common_prefix(w, "any"), common_prefix(w, "host"), address_prefix(w)});
  if (param == "<if>") {
    // The kind's letters as far as some kind has them, then the number's characters.
    size_t k = 0;
    while (k < w.size() && (std::isalpha(static_cast<unsigned char>(w[k])) || w[k] == '-')) ++k;
    InterfaceName n;
    for (size_t fit = k; fit > 0; --fit)
      if (interface_name(std::string(w.substr(0, fit)) + "0", n)) {
        if (fit < k) return fit;
        while (k < w.size() && (std::isdigit(static_cast<unsigned char>(w[k])) || w[k] == '/' ||
                                w[k] == '.' || w[k] == ':'))
          ++k;
        return k;
      }
    return 0;
  }
  return w.size();  // <word>, <text>
}

}  // namespace

size_t fitting_prefix(const MatchResult& m, std::string_view word) {
  const std::string w = lcase(word);
  size_t best = 0;
  for (const Walk& a : m.alive) {
    const auto& pw = patterns()[a.pattern].words;
    if (a.skip_next || a.rest_taken || a.typed.size() != a.pos || a.pos >= pw.size()) continue;
    best = std::max(best,
                    is_param(pw[a.pos]) ? param_prefix(pw[a.pos], w) : common_prefix(w, pw[a.pos]));
  }
  return best < w.size() ? best : 0;
}

std::vector<const Walk*> complete_walks(const MatchResult& m, bool negated) {
  std::vector<const Walk*> whole, bare;
  for (const Walk& a : m.alive) {
    const Pattern& p = patterns()[a.pattern];
    if (a.skip_next || a.typed.size() != a.pos) continue;
    if (p.removal_only && !negated) continue;
    if (a.pos == p.words.size())
      whole.push_back(&a);
    else if (negated && a.pos >= p.bare && !p.enters())
      bare.push_back(&a);
  }
  whole.insert(whole.end(), bare.begin(), bare.end());
  return whole;
}

namespace {

std::string kept_address(const std::string& typed) {
  return address_text(address_value(typed));
}

// An access-list address as the device keeps it: "any", "host A" or "A wildcard".
std::string address_match(const std::string& typed) {
  const std::vector<std::string> w = split_words(typed);
  if (w.size() == 1 && !is_address(w[0])) return "any";
  if (w.size() == 1) return "host " + kept_address(w[0]);
  if (!is_address(w[0])) return "host " + kept_address(w[1]);
  const uint32_t wildcard = address_value(w[1]);
  if (wildcard == 0) return "host " + kept_address(w[0]);
  if (wildcard == 0xFFFFFFFFu) return "any";
  return address_text(address_value(w[0]) & ~wildcard) + " " + kept_address(w[1]);
}

}  // namespace

std::vector<std::string> named(const Pattern& p, const Walk& w, Names how) {
  std::vector<std::string> out = w.typed;
  for (size_t i = 0; i < out.size() && i < p.words.size(); ++i) {
    if (p.words[i] == "<match>") out[i] = address_match(out[i]);
    if (p.words[i] == "<ip>") out[i] = kept_address(out[i]);
    if (p.words[i] == "<ipv6>") ipv6_prefix(out[i], &out[i]);
    if (p.words[i] == "<prefix>") ipv4_prefix(out[i], &out[i]);
    // A number as the device keeps it: "5 00" is "5 0".
    if (p.words[i] == "<num>")
      out[i].erase(0, std::min(out[i].find_first_not_of('0'), out[i].size() - 1));
    InterfaceName n;
    std::string joined = out[i];
    std::erase(joined, ' ');
    if (p.words[i] != "<if>" || how == Names::typed || !interface_name(joined, n)) continue;
    out[i] = how == Names::full ? n.full : n.brief;
  }
  return out;
}

std::string identity_of(const Pattern& p, const std::vector<std::string>& words) {
  if (p.kind != Pattern::Kind::setting) return lcase(join(words));
  std::vector<std::string> kept;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i < p.value_from || i >= p.value_to)
      kept.push_back(words[i]);
    else if (i == p.value_from && p.value_to < p.words.size())
      kept.push_back("*");
  }
  return lcase(join(kept));
}

std::string list_of(const Pattern& p, const std::vector<std::string>& words) {
  if (p.kind != Pattern::Kind::list) return "";
  return lcase(join(std::vector<std::string>(
      words.begin(), words.begin() + static_cast<long>(std::min(p.value_from, words.size())))));
}

}  // namespace pv::sim
