// Running a matched command against the device model: the console's steps that change
// the configuration, enter its sections and run exec commands (whose output sim_show
// prints, and whose keys are sim_result's).
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "exercises/sim.hpp"
#include "exercises/sim_device.hpp"
#include "exercises/sim_forms.hpp"
#include "exercises/sim_result.hpp"
#include "exercises/sim_show.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

constexpr size_t kMaxSections = 256;
constexpr size_t kMaxExecuted = 1024;
constexpr size_t kVtyLines = 16;
constexpr std::string_view kFull = "% The configuration is full; remove settings to add more.\n";
constexpr std::string_view kRunFull =
    "% The console keeps no more commands run, so this one does not count; Reset starts over.\n";

// The sequence number a prefix-list entry typed without one stands at: that of the list's
// entry alike, or else 5 past its last; "" for a "no" that names no entry.
std::string sequence_for(const Device& dev, const std::string& list, std::string entry,
                         bool negated) {
  // "le 32" after "ge" is implied, and kept without.
  if (entry.find(" ge ") != std::string::npos && entry.ends_with(" le 32"))
    entry.resize(entry.size() - 6);
  const std::string start = "ip prefix-list " + lcase(list) + " seq ";
  long last = 0;
  for (const Line& l : dev.global) {
    if (l.hidden || !l.identity.starts_with(start)) continue;
    const std::vector<std::string> w = split_words(l.text);
    if (w.size() > 5 && lcase(join({w.begin() + 5, w.end()})) == lcase(entry)) return w[4];
    last = std::max(last, std::atol(l.identity.c_str() + start.size()));
  }
  return negated ? "" : std::to_string(last + 5);
}

// A command as the device keeps it: in its stored form when it has another ("write memory"
// as a copy; "{list}" the access list being edited, "{next}" a prefix-list entry's sequence
// number), with the masks the device implies in the section it is typed in; a stored form
// with a form of its own ("... ge 8 le 32" as "... ge 8") is kept in that. False for a "no"
// that names no entry of a prefix list.
bool stored_form(const Walk& typed, const Device& dev, const std::string& list,
                 std::string_view section, bool negated, Walk& out, bool again = true) {
  const Pattern& p = patterns()[typed.pattern];
  const std::vector<std::string> words = named(p, typed, Names::full);
  std::string text(p.spec->stored);
  if (text.empty()) text = join(words);
  std::vector<std::string> values;
  for (size_t i = 0; i < words.size() && i < p.words.size(); ++i)
    if (p.words[i].front() == '<') values.push_back(words[i]);
  const auto fill = [&](const std::string& mark, const std::string& value) {
    if (const size_t at = text.find(mark); at != std::string::npos)
      text.replace(at, mark.size(), value);
  };
  for (size_t i = 0; i < values.size(); ++i) fill("{" + std::to_string(i + 1) + "}", values[i]);
  fill("{list}", list);
  if (const size_t at = text.find("{next}"); at != std::string::npos && !values.empty()) {
    const std::string seq = sequence_for(dev, values[0], text.substr(at + 7), negated);
    if (seq.empty()) return false;
    fill("{next}", seq);
  }
  text = implied_form(text, section);
  out = typed;
  if (p.spec->stored.empty() && text == join(words)) return true;
  // A list's entry typed in the list's own mode is kept as a global command.
  for (const std::string_view mode : {p.spec->mode, std::string_view("config")}) {
    const MatchResult m = walk(mode_patterns(mode, dev.kind), split_words(text));
    if (m.fault != Fault::none) continue;
    const Walk kept = *complete_walks(m).front();
    if (!again || kept.pattern == typed.pattern || patterns()[kept.pattern].spec->stored.empty()) {
      out = kept;
      return true;
    }
    return stored_form(kept, dev, list, section, negated, out, false);
  }
  return true;
}

// Settings others depend on: removing one removes the set it heads ("no neighbor A
// remote-as N" takes every setting of the neighbor A).
std::string dependents_of(const std::string& identity) {
  constexpr std::string_view kRemoteAs = " remote-as";
  if (identity.starts_with("neighbor ") && identity.ends_with(kRemoteAs))
    return identity.substr(0, identity.size() - kRemoteAs.size());
  return "";
}

}  // namespace

std::vector<Line>& Console::target(size_t i) {
  return i < sections_.size() ? dev_.sections[sections_[i]].lines : dev_.global;
}

void Console::note(Command command) {
  // A show or a save after a configuration command does not take its place.
  if (!command.config && last_.config) return;
  last_ = std::move(command);
}

namespace {

// Debugging is on until it is turned off: "undebug all" takes every debug command's keys
// back, "undebug serial interface" that one's.
void stop_debugging(Device& dev, const std::string& undebug) {
  const std::string what = undebug.substr(undebug.find(' ') + 1);
  std::erase_if(dev.executed, [&](const Executed& e) {
    return e.command.starts_with("debug ") && (what == "all" || e.command == "debug " + what);
  });
}

// The typed words of a "no" form when they name the setting its stored form names: "no
// keepalive" stays as typed. A section's "no" names the sections it removes as typed ("no
// route-map m" takes every clause of m).
Walk negated_form(const Walk& typed, const Walk& stored) {
  const Pattern& a = patterns()[typed.pattern];
  const Pattern& b = patterns()[stored.pattern];
  if (a.enters() && b.enters()) return typed;
  return identity_of(a, named(a, typed, Names::full)) ==
                 identity_of(b, named(b, stored, Names::full))
             ? typed
             : stored;
}

}  // namespace

std::string Console::section_typed_in() const {
  return sections_.empty() ? "" : dev_.sections[sections_[0]].identity;
}

std::string Console::run(const Walk& typed, bool negated) {
  Walk stored;
  // A "no" that names no entry of a prefix list has nothing to remove.
  if (!stored_form(typed, dev_, list_, section_typed_in(), negated, stored)) return "";
  const Walk walk = negated ? negated_form(typed, stored) : stored;
  const Pattern& p = patterns()[walk.pattern];
  if (p.spec->mode == "exec" || p.spec->mode.ends_with("priv")) {
    const std::string command = join(named(p, walk, Names::full));
    if (p.words[0] == "undebug") stop_debugging(dev_, command);
    // An exec command counts as run, in each of the forms it may be checked in; once the
    // record is full the console says that it does not.
    std::string full;
    for (const Walk* w : {&typed, &walk})
      for (Names how : {Names::typed, Names::brief, Names::full}) {
        const std::string key =
            "executed_" + result_key(join(named(patterns()[w->pattern], *w, how)));
        if (std::any_of(dev_.executed.begin(), dev_.executed.end(),
                        [&](const Executed& e) { return e.key == key; }))
          continue;
        if (dev_.executed.size() < kMaxExecuted)
          dev_.executed.push_back(Executed{key, command});
        else
          full = std::string(kRunFull);
      }
    if (p.enters()) {
      mode_ = std::string(p.spec->enters);
      return full;
    }
    // The banks write this one with the short interface names ("show interfaces fa0/5 ...").
    const std::string brief = join(named(p, walk, Names::brief));
    note(Command{brief, "executed_" + result_key(brief), "", false});
    return full + priv_output(dev_, p, named(p, walk, Names::full));
  }
  if (p.enters()) return enter(p, walk, negated);
  if (p.spec->mode == "vlan" && p.words[0] != "vtp") return vlan_database(p, walk, negated);
  // In a list's own mode "no" takes one entry away, not the list.
  const bool one_entry = patterns()[typed.pattern].spec->mode.ends_with("-nacl");
  return configure(p, walk, negated, one_entry);
}

std::string Console::configure(const Pattern& p, const Walk& walk, bool negated, bool one_entry) {
  const std::string no = negated ? "no " : "";
  const std::vector<std::string> words = named(p, walk, Names::full);
  Line line{no + join(words),
            identity_of(p, words),
            list_of(p, words),
            no + join(named(p, walk, Names::brief)),
            negated && (p.removal_only ||
                        (p.kind == Pattern::Kind::entry && words.size() < p.words.size())),
            negated && !p.shows_no};
  if (const std::string set = negated ? dependents_of(line.identity) : ""; !set.empty()) {
    line.identity = set;
    line.names_set = true;
  }
  if (line.identity == "banner motd" && !negated)
    if (std::string asked = open_banner(words); !asked.empty()) return asked;
  if (std::string refused = refused_by_sections(line, negated); !refused.empty()) return refused;
  const std::optional<std::string> out = set_in_sections(p, line, negated, one_entry);
  if (!out) return std::string(kFull);
  if (line.identity == "hostname")
    dev_.hostname = negated ? dev_.first_hostname : walk.typed.back().substr(0, 63);
  const std::string section = sections_.empty() ? "" : dev_.sections[sections_[0]].identity;
  note(Command{line.brief, "executed_" + result_key(line.brief), section + "\n" + line.identity,
               true});
  return *out;
}

// A banner typed without its closing delimiter goes on over the lines that follow: what the
// console then asks for ("" where the banner ends on its own line).
std::string Console::open_banner(const std::vector<std::string>& words) {
  const std::string typed = join(std::vector<std::string>(words.begin() + 2, words.end()));
  bool closed = false;
  banner_text(typed, &closed);
  if (closed) return "";
  banner_ = typed;
  return "Enter the text of the banner. End it with the character '" +
         typed.substr(0, typed.starts_with("^C") ? 2 : 1) + "'.\n";
}

// The section of the mode's `i`th place: none where the mode configures the global lines.
Section* Console::mode_section(size_t i) {
  return i < sections_.size() ? &dev_.sections[sections_[i]] : nullptr;
}

// Why a section the mode configures refuses the line, which refuses it in all ("": none does).
std::string Console::refused_by_sections(const Line& line, bool negated) {
  for (size_t i = 0; i < std::max<size_t>(sections_.size(), 1); ++i)
    if (std::string refused = refusal(dev_, mode_section(i), line, negated); !refused.empty())
      return refused;
  return "";
}

// The line set, or removed, in each section the mode configures (the global lines where it
// configures none): what the device says; none where the configuration is full.
std::optional<std::string> Console::set_in_sections(const Pattern& p, const Line& line,
                                                    bool negated, bool one_entry) {
  std::string out;
  bool removed = false;
  for (size_t i = 0; i < std::max<size_t>(sections_.size(), 1); ++i) {
    if (!set_line(target(i), line, one_entry ? Pattern::Kind::entry : p.kind, negated, &removed))
      return std::nullopt;
    out += side_effects(dev_, mode_section(i), line, negated);
  }
  if (line.hidden && !removed && line.identity.starts_with("ip route "))
    out += "% No matching route to delete.\n";
  return out;
}

std::string Console::enter(const Pattern& p, const Walk& walk, bool negated) {
  if (mode_ != "config") {
    // A mode inside a section (a DLCI of a sub-interface) is a line of that section.
    std::string out = configure(p, walk, negated);
    if (negated || !out.empty()) return out;
    parents_.push_back(mode_);
    mode_ = std::string(p.spec->enters);
    return "";
  }
  if (p.words[0] == "line" && p.words[1] == "vty") return enter_lines(p, walk, negated);
  if (p.words[0] == "interface" && p.words[1] == "range") return enter_range(walk, negated);
  if (p.spec->enters.ends_with("-nacl")) {
    // A numbered list edited in a mode of its own: its entries are the list's global lines.
    list_ = walk.typed.back();
    if (negated) {
      set_line(dev_.global, Line{"", "", "access-list " + list_, ""}, Pattern::Kind::list, true);
      return "";
    }
    sections_.clear();
    mode_ = std::string(p.spec->enters);
    return "";
  }
  const std::vector<std::string> words = named(p, walk, Names::full);
  const auto head = [&](const std::vector<std::string>& w) {
    return join(std::vector<std::string>(
        w.begin(), w.begin() + static_cast<long>(std::min(p.value_from, w.size()))));
  };
  const std::string header = head(words), brief = head(named(p, walk, Names::brief));
  const std::string identity = lcase(header);
  const std::string text = (negated ? "no " : "") + brief;
  note(Command{text, "executed_" + result_key(text), "\n" + identity, true});
  if (negated) {
    // The section, and those it heads ("no crypto map m" takes each entry of m).
    std::erase_if(dev_.sections, [&](const Section& s) {
      return s.identity == identity || s.identity.starts_with(identity + " ");
    });
    return "";
  }
  const size_t at = section_at(header, brief);
  if (at == std::string::npos) return std::string(kFull);
  Section* found = &dev_.sections[at];
  sections_ = {at};
  // The words after the section's name ("point-to-point") are a setting of the section.
  const std::vector<std::string> extra(
      words.begin() + static_cast<long>(std::min(p.value_from, words.size())), words.end());
  if (!extra.empty())
    set_line(found->lines, Line{join(extra), lcase(join(extra)), "", join(extra)},
             Pattern::Kind::setting, false);
  mode_ = std::string(p.spec->enters);
  if (p.words[0] == "interface" && header.find('.') != std::string::npos) mode_ = "config-subif";
  return "";
}

// "line vty 0 15": each line of the range is a section of its own.
std::string Console::enter_lines(const Pattern& p, const Walk& walk, bool negated) {
  constexpr std::string_view kRange = "% This device has the virtual terminal lines 0 to 15.\n";
  if (walk.typed[2].size() > 2 || walk.typed.back().size() > 2) return std::string(kRange);
  const size_t from = std::stoul(walk.typed[2]);
  const size_t to = p.words.size() > 3 ? std::stoul(walk.typed[3]) : from;
  if (to < from || to >= kVtyLines) return std::string(kRange);
  std::vector<size_t> chosen;
  for (size_t n = from; n <= to; ++n) {
    const std::string header = vty_header(n, n);
    if (negated) {
      std::erase_if(dev_.sections, [&](const Section& s) { return s.identity == header; });
      continue;
    }
    const size_t at = section_at(header, header);
    if (at == std::string::npos) return std::string(kFull);
    chosen.push_back(at);
  }
  if (negated) return "";
  sections_ = std::move(chosen);
  mode_ = std::string(p.spec->enters);
  return "";
}

// "interface range fa0/1 - 5 , fa0/7": what is typed in it goes to each interface of it.
std::string Console::enter_range(const Walk& walk, bool negated) {
  std::vector<InterfaceName> names;
  if (std::string wrong = interface_range(walk.typed.back(), names); !wrong.empty()) return wrong;
  std::vector<size_t> chosen;
  for (const InterfaceName& n : names) {
    const std::string header = "interface " + n.full;
    if (negated) {
      std::erase_if(dev_.sections, [&](const Section& s) { return s.identity == lcase(header); });
      continue;
    }
    const size_t at = section_at(header, "interface " + n.brief);
    if (at == std::string::npos) return std::string(kFull);
    if (std::find(chosen.begin(), chosen.end(), at) == chosen.end()) chosen.push_back(at);
  }
  if (negated) return "";
  sections_ = std::move(chosen);
  mode_ = "config-if-range";
  return "";
}

// The VLAN database's "vlan N name X" makes the VLAN as "vlan N" and "name X" in
// configuration mode do.
std::string Console::vlan_database(const Pattern& p, const Walk& typed, bool negated) {
  if (p.words[0] != "vlan") return "";  // "apply": each line took effect as it was typed
  const std::string header = "vlan " + named(p, typed, Names::full)[1];
  const auto found = std::find_if(dev_.sections.begin(), dev_.sections.end(),
                                  [&](const Section& s) { return s.identity == header; });
  if (negated && (p.words.size() == 2 || found == dev_.sections.end())) {
    if (p.words.size() == 2 && found != dev_.sections.end()) dev_.sections.erase(found);
    return "";
  }
  const size_t at = section_at(header, header);
  if (at == std::string::npos) return std::string(kFull);
  if (p.words.size() == 2) return "";
  const std::vector<size_t> database = std::exchange(sections_, {at});
  const MatchResult m = walk(mode_patterns("config-vlan"), {"name", typed.typed.back()});
  const Walk& name = *complete_walks(m).front();
  std::string out = configure(patterns()[name.pattern], name, negated);
  sections_ = database;
  return out;
}

// The section of a header, made when it is new; npos when the model is full.
size_t Console::section_at(const std::string& header, const std::string& brief) {
  const std::string identity = lcase(header);
  const auto found = std::find_if(dev_.sections.begin(), dev_.sections.end(),
                                  [&](const Section& s) { return s.identity == identity; });
  if (found != dev_.sections.end()) return static_cast<size_t>(found - dev_.sections.begin());
  if (dev_.sections.size() >= kMaxSections) return std::string::npos;
  dev_.sections.push_back(Section{header, identity, {}, brief});
  return dev_.sections.size() - 1;
}

}  // namespace pv::sim
