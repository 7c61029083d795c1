/*
 * Simulates a device's command line: the console holds the current mode, a stack of parent modes,
 * the open sections and any banner being typed, and turns each fed line into output. feed splits
 * the line and handles a bare exit or end itself. It strips a leading "no" or "do", walks the rest
 * against the mode's patterns, and lets leave_for try enclosing modes. A failure is marked with a
 * caret from mark_line and mark_column; a match runs its first complete walk. complete and help
 * walk an unfinished line over reach(), and the transcript helpers pull prompts and commands out
 * of a recorded session to start a console.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "exercises/sim.hpp"
#include "exercises/sim_parse.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

// One interface type as its full name and its short form; interface_name accepts any prefix of the
// full name or exactly the short form.
struct InterfaceKind {
  std::string_view full, brief;
};
// A letter prefix that starts two full names is refused by interface_name unless it is exactly one
// short form. Each single letter here starts only one full name, so "s" gives Serial and "f" gives
// FastEthernet.
constexpr std::array<InterfaceKind, 10> kKinds = {{{"FastEthernet", "fa"},
                                                   {"GigabitEthernet", "g"},
                                                   {"Serial", "s"},
                                                   {"Tunnel", "tunnel"},
                                                   {"Loopback", "lo"},
                                                   {"Vlan", "vlan"},
                                                   {"BRI", "bri"},
                                                   {"Dialer", "dialer"},
                                                   {"Null", "null"},
                                                   {"Port-channel", "po"}}};

// The prompt's mode part: ">" for user mode, "#" privileged, "(config-if)#" and so on.
std::string mode_mark(const std::string& mode) {
  if (mode == "exec") return ">";
  if (mode == "priv") return "#";
  // Every other mode is wrapped, so "config" gives "(config)#", the ending the constructor looks
  // for in a first prompt.
  return "(" + mode + ")#";
}

// The caller's column already includes the prompt's width, so the caret lines up under the echoed
// line; column 3 gives "   ^" and then the message on its own line.
std::string mark_line(size_t column, std::string_view message) {
  return std::string(column, ' ') + "^\n" + std::string(message) + "\n";
}

// The column where word `at` of `line` starts (the end of the line past its last word).
size_t word_column(std::string_view line, size_t at) {
  size_t i = 0;
  for (size_t w = 0;; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Spaces are skipped before each word is counted. For "  show ip" with at 1: "show" starts at
    // 2 and ends at 6, the space is skipped, and 7 is returned. An index past the last word gives
    // the line's size.
    if (w == at || i >= line.size()) return i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
}

// The column of the first character where matching failed: within the word that went
// wrong, past the part of it some command or value could still start with.
size_t mark_column(std::string_view line, const MatchResult& m, bool one_more_word) {
  // When a leading "no" or "do" was stripped before the walk, m.at counts words of the rest, so
  // one is added to index the full line.
  const size_t word = m.at + (one_more_word ? 1 : 0);
  const size_t column = word_column(line, word);
  if (m.fault != Fault::unknown) return column;
  const std::vector<std::string> words = split_words(line);
  // A fault past the last typed word gets no shift within a word.
  return column + (word < words.size() ? fitting_prefix(m, words[word]) : 0);
}

}  // namespace

// Leading letters and hyphens form the kind and the rest the number. The number must start with a
// digit, hold at most 16 characters, and use only digits, "/", "." and ":". "Fa0/1" gives kind
// "fa" and number "0/1", so full "FastEthernet0/1" and brief "fa0/1".
bool interface_name(std::string_view text, InterfaceName& out) {
  const std::string t = lcase(text);
  size_t n = 0;
  while (n < t.size() && (std::isalpha(static_cast<unsigned char>(t[n])) || t[n] == '-')) ++n;
  const std::string kind = t.substr(0, n), number = t.substr(n);
  if (kind.empty() || number.empty() || !std::isdigit(static_cast<unsigned char>(number[0])) ||
      number.size() > 16)
    return false;
  if (!std::all_of(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == ':';
      }))
    return false;
  const InterfaceKind* found = nullptr;
  for (const InterfaceKind& k : kKinds) {
    if (lcase(k.full).starts_with(kind) || k.brief == kind) {
      if (found != nullptr && k.brief != kind) return false;  // "f" alone is fine, "" is not
      found = &k;
      // An exact short form overrides an earlier prefix match and ends the search, so no later
      // kind can make it ambiguous.
      if (k.brief == kind) break;
    }
  }
  if (found == nullptr) return false;
  out.full = std::string(found->full) + number;
  out.brief = std::string(found->brief) + number;
  return true;
}

// Only labs "3550" and "2950" are switches; any other text, empty included, is a router.
DeviceKind device_kind_of_lab(std::string_view lab) {
  if (lab == "3550") return DeviceKind::switch_isl;
  if (lab == "2950") return DeviceKind::switch_l2;
  return DeviceKind::router;
}

// Accepts a hostname that starts with a letter and holds letters, digits, "_" or "-". An optional
// non-empty parenthesised mode of lower-case letters and hyphens may follow, and then ">" or "#".
// "R1(config-if)#ip address" gives prompt "R1(config-if)#" and command "ip address". Device output
// lines fail the ">"/"#" check and are skipped.
bool split_prompt(std::string_view line, std::string& prompt, std::string& command) {
  size_t i = 0;
  const auto name_char = [&](size_t at) {
    const unsigned char c = static_cast<unsigned char>(line[at]);
    return std::isalnum(c) || c == '_' || c == '-';
  };
  if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) return false;
  while (i < line.size() && name_char(i)) ++i;
  if (i < line.size() && line[i] == '(') {
    const size_t close = line.find(')', i);
    if (close == std::string_view::npos || close == i + 1) return false;
    for (size_t k = i + 1; k < close; ++k)
      if (!std::islower(static_cast<unsigned char>(line[k])) && line[k] != '-') return false;
    i = close + 1;
  }
  if (i >= line.size() || (line[i] != '>' && line[i] != '#')) return false;
  prompt = std::string(line.substr(0, i + 1));
  command = std::string(line.substr(i + 1));
  return true;
}

std::vector<std::string> transcript_commands(std::string_view transcript) {
  std::vector<std::string> out;
  for (size_t from = 0; from < transcript.size();) {
    // find gives npos on the last line without a newline; min clamps it to the size, so that line
    // is still read and from then ends the loop.
    const size_t end = std::min(transcript.find('\n', from), transcript.size());
    std::string_view line = transcript.substr(from, end - from);
    if (line.ends_with('\r')) line.remove_suffix(1);
    from = end + 1;
    // A restarted simulator replays the task from the start; the last run counts.
    if (line.starts_with("Router simulator restarted")) out.clear();
    std::string prompt, command;
    // Prompt lines with no command, only Enter pressed, are not counted.
    if (split_prompt(line, prompt, command) && !split_words(command).empty())
      out.push_back(command);
  }
  return out;
}

// The prompt of the first line split_prompt accepts, or "" when no line has one.
std::string first_prompt_of(std::string_view transcript) {
  for (size_t from = 0; from < transcript.size();) {
    const size_t end = std::min(transcript.find('\n', from), transcript.size());
    std::string prompt, command;
    if (split_prompt(transcript.substr(from, end - from), prompt, command)) return prompt;
    from = end + 1;
  }
  return "";
}

// The mode comes from the first prompt: "(config)#" means config, a plain "#" means priv, and
// anything else leaves mode_ as it starts. For the hostname, trailing marks are stripped and the
// text is cut at "(": "R1(config)#" gives "R1(config)" and then "R1".
Console::Console(std::string_view first_prompt, std::string_view lab,
                 std::string_view model_transcript)
    : model_(model_of(first_prompt, lab, model_transcript)) {
  dev_.kind = device_kind_of_lab(lab);
  std::string name(first_prompt);
  // A transcript that starts further in ("AS2#", "R1(config)#") starts the console there.
  if (name.ends_with("(config)#"))
    mode_ = "config";
  else if (name.ends_with("#") && name.find('(') == std::string::npos)
    mode_ = "priv";
  while (!name.empty() && (name.back() == '>' || name.back() == '#')) name.pop_back();
  const size_t paren = name.find('(');
  if (paren != std::string::npos) name.resize(paren);
  // An empty name, or one over 63 characters, leaves the hostname as it was.
  if (!name.empty() && name.size() <= 63) dev_.hostname = dev_.first_hostname = name;
}

std::string Console::prompt() const {
  // No prompt shows while banner text is being typed.
  return banner_.empty() ? dev_.hostname + mode_mark(mode_) : "";
}

// Drops any banner in progress. Every mode but exec returns straight to priv, forgetting the
// parent stack and the open sections.
std::string Console::ctrl_z() {
  banner_.clear();
  if (mode_ != "exec") {
    mode_ = "priv";
    sections_.clear();
    parents_.clear();
  }
  return "";
}

// One step out: the parent stack first; then a config- mode with no parents goes to config; config
// or vlan goes to priv; anything else goes to exec.
void Console::leave_mode() {
  if (!parents_.empty()) {
    mode_ = parents_.back();
    parents_.pop_back();
  } else if (mode_.starts_with("config-")) {
    mode_ = "config";
    sections_.clear();
  } else if (mode_ == "config" || mode_ == "vlan") {
    mode_ = "priv";
  } else {
    mode_ = "exec";
  }
}

std::string Console::feed(std::string_view line) {
  // While a banner is open, every line is banner text, however it looks.
  if (!banner_.empty()) return banner_line(line);
  if (line.size() > kMaxLine) return "% The line is too long; at most 512 characters are read.\n";
  const std::vector<std::string> words = split_words(line);
  if (words.empty()) return "";
  // Blank lines never reach the history; a full history drops its oldest line first.
  if (history_.size() >= kMaxHistory) history_.erase(history_.begin());
  history_.emplace_back(line);
  const std::string first = lcase(words[0]);
  // Only a bare exit or end is handled here; with more words they go through the patterns.
  if (words.size() == 1 && (first == "exit" || first == "end")) {
    if (first == "end") return ctrl_z();
    leave_mode();
    return "";
  }
  const bool configuring = mode_.starts_with("config");
  // "no" is a prefix only in configuration modes and vlan, and "do" only in configuration modes;
  // elsewhere they are walked as ordinary first words.
  const bool negated = first == "no" && (configuring || mode_ == "vlan");
  const bool exec = first == "do" && configuring;
  const std::vector<std::string> rest(words.begin() + (negated || exec ? 1 : 0), words.end());
  if ((negated || exec) && rest.empty())
    return mark_line(prompt().size() + line.size(), kIncomplete);
  MatchResult m =
      exec ? walk(exec_patterns(), rest) : walk(mode_patterns(mode_, dev_.kind), rest, negated);
  if (!exec) m = leave_for(std::move(m), rest, negated);
  if (m.fault != Fault::none)
    return mark_line(prompt().size() + mark_column(line, m, negated || exec), fault_text(m.fault));
  return run(*complete_walks(m, negated).front(), negated);
}

// A command of an enclosing mode leaves the sub-modes first, as far as it must.
MatchResult Console::leave_for(MatchResult m, const std::vector<std::string>& words, bool negated) {
  // Tries the innermost parent first (k 0 is parents_.back()), then the global config mode at k
  // equal to the stack size. The first mode that accepts the words becomes current.
  for (size_t k = 0; m.fault != Fault::none && mode_.starts_with("config-") && k <= parents_.size();
       ++k) {
    const bool global = k == parents_.size();
    const std::string outer = global ? "config" : parents_[parents_.size() - 1 - k];
    MatchResult found = walk(mode_patterns(outer), words, negated);
    if (found.fault != Fault::none) continue;
    mode_ = outer;
    // The stack keeps only the modes outside the matched one: parents ["config-router",
    // "config-router-af"] with k 0 leave ["config-router"].
    parents_.resize(global ? 0 : parents_.size() - 1 - k);
    if (global) sections_.clear();
    return found;
  }
  return m;
}

// A line of a banner's text: the banner ends, and is set, at the line with its delimiter,
// however long it ran; of its text the first kMaxBanner bytes are kept, and the console says
// so when it cut more.
std::string Console::banner_line(std::string_view line) {
  // banner_ begins with its delimiter, either "^C" or a single character, and each line appends a
  // newline and its text up to the delimiter.
  const std::string delimiter = banner_.substr(0, banner_.starts_with("^C") ? 2 : 1);
  const size_t end = line.find(delimiter);
  banner_ += "\n" + std::string(line.substr(0, end));
  // One byte past the bound is kept, to tell a cut banner from a full one.
  banner_.resize(std::min(banner_.size(), delimiter.size() + kMaxBanner + 1));
  // Without the delimiter the banner stays open and nothing is printed.
  if (end == std::string_view::npos) return "";
  const std::string typed = banner_.substr(delimiter.size());
  banner_.clear();
  const std::string text(utf8_head(typed, kMaxBanner));
  const MatchResult m =
      walk(mode_patterns("config"), split_words("banner motd " + delimiter + text + delimiter));
  const std::string out = m.fault == Fault::none ? run(*complete_walks(m).front(), false) : "";
  // The byte kept past the bound makes typed longer than text whenever the banner was cut.
  if (text.size() == typed.size()) return out;
  return out + "% The banner ran past " + std::to_string(kMaxBanner) +
         " characters: it is kept cut there.\n";
}

}  // namespace pv::sim

namespace pv::sim {

namespace {

// The walks after every word but the last, and that last (partial) word.
struct Partial {
  // done is the walk over the whole words; last is the final unfinished word after lcase, empty
  // when whole_words; fault is set when the walk failed for any reason other than being
  // incomplete.
  MatchResult done;
  std::string last;
  bool negated = false;
  bool prefixed = false;  // "no" or "do" came first
  bool fault = false;
};

// Unlike feed, this pools the patterns of every mode in modes into one walk, and takes "no" and
// "do" by the first mode. With whole_words false a lone "no" stays the unfinished word and is
// completed like any keyword.
Partial walk_partial(const std::vector<std::string>& modes, DeviceKind kind,
                     std::string_view partial, bool whole_words) {
  std::vector<std::string> words = split_words(partial);
  Partial p;
  if (!whole_words && !words.empty()) {
    p.last = lcase(words.back());
    words.pop_back();
  }
  const bool configuring = modes.front().starts_with("config");
  const bool negated =
      (configuring || modes.front() == "vlan") && !words.empty() && lcase(words[0]) == "no";
  const bool exec = configuring && !words.empty() && lcase(words[0]) == "do";
  if (negated || exec) words.erase(words.begin());
  std::vector<size_t> candidates = exec ? exec_patterns() : std::vector<size_t>{};
  for (const std::string& mode : exec ? std::vector<std::string>{} : modes) {
    const std::vector<size_t> more = mode_patterns(mode, kind);
    candidates.insert(candidates.end(), more.begin(), more.end());
  }
  p.done = walk(candidates, words, negated);
  p.negated = negated;
  p.prefixed = negated || exec;
  p.fault = p.done.fault != Fault::none && p.done.fault != Fault::incomplete;
  return p;
}

// The words that may come next: keywords, and parameter kinds.
std::set<std::string> next_words(const MatchResult& m) {
  std::set<std::string> out;
  for (const Walk& a : m.alive) {
    const auto& words = patterns()[a.pattern].words;
    // A walk with skip_next offers the pattern word before pos, one with rest_taken offers
    // "<text>", and any other offers the word at pos if the pattern has one; the set removes
    // duplicates and sorts them.
    if (a.skip_next)
      out.insert(words[a.pos - 1]);
    else if (a.rest_taken)
      out.insert("<text>");
    else if (a.pos < words.size())
      out.insert(words[a.pos]);
  }
  return out;
}

}  // namespace

std::vector<std::string> Console::reach() const {
  std::vector<std::string> modes = {mode_};
  // Only configuration sub-modes reach further: for "config-if" with parents ["config-router"]
  // this gives config-if, config-router, config.
  if (!mode_.starts_with("config-")) return modes;
  modes.insert(modes.end(), parents_.rbegin(), parents_.rend());
  modes.push_back("config");
  return modes;
}

std::string Console::complete(std::string_view partial) const {
  // A line that is too long, empty or ends in a space comes back unchanged, as does any line where
  // exactly one keyword does not fit.
  if (partial.size() > kMaxLine || partial.empty() ||
      std::isspace(static_cast<unsigned char>(partial.back())))
    return std::string(partial);
  const Partial p = walk_partial(reach(), dev_.kind, partial, false);
  if (p.fault) return std::string(partial);
  std::string only;
  for (const std::string& w : next_words(p.done)) {
    // Parameters are the learner's to type, and so are numbers ("le 32").
    if (w.front() == '<' || std::isdigit(static_cast<unsigned char>(w.front())) ||
        !w.starts_with(p.last))
      continue;
    // A second fitting keyword makes the word ambiguous, so nothing is completed.
    if (!only.empty()) return std::string(partial);
    only = w;
  }
  if (only.empty()) return std::string(partial);
  std::string out(partial);
  // The unfinished word is replaced by the keyword and a space: "sh" with only "show" fitting
  // gives "show ".
  out.resize(out.size() - p.last.size());
  return out + only + " ";
}

std::string Console::help(std::string_view partial) const {
  if (partial.size() > kMaxLine)
    return "% The line is too long; at most 512 characters are read.\n";
  // After a space, help lists everything that may come next, parameter kinds included; inside a
  // word, only the keywords that start with it.
  const bool whole = partial.empty() || std::isspace(static_cast<unsigned char>(partial.back()));
  const Partial p = walk_partial(reach(), dev_.kind, partial, whole);
  if (p.fault)
    return mark_line(prompt().size() + mark_column(partial, p.done, p.prefixed),
                     fault_text(p.done.fault));
  std::string out;
  for (const std::string& w : next_words(p.done))
    if (whole || (w.front() != '<' && w.starts_with(p.last))) out += "  " + w + "\n";
  // "<cr>" shows when the words so far already make a whole command.
  if (whole && !complete_walks(p.done, p.negated).empty()) out += "  <cr>\n";
  // exit and end are offered on an empty line outside exec because feed handles them before any
  // pattern.
  if (split_words(partial).empty() && mode_ != "exec") out += "  exit\n  end\n";
  if (out.empty()) return "% Nothing here starts with \"" + p.last + "\".\n";
  return out;
}

}  // namespace pv::sim
