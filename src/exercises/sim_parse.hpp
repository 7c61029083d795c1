// Matching typed words against the command table, shared by the console and its help.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/sim.hpp"

namespace pv::sim {

std::vector<std::string> split_words(std::string_view s);
std::string join(const std::vector<std::string>& words, std::string_view sep = " ");
bool is_address(std::string_view s);
uint32_t address_value(std::string_view s);  // of an address `is_address` accepts
std::string address_text(uint32_t v);

// A table row split into its words, with where its value lies (see CommandSpec).
struct Pattern {
  enum class Kind { setting, entry, list };
  const CommandSpec* spec = nullptr;
  std::vector<std::string> words;
  Kind kind = Kind::setting;
  size_t value_from = 0, value_to = 0;  // the value's words; the rest is the identity
  size_t bare = 0;                      // the fewest words a "no" form takes
  bool removal_only = false;            // only its "no" form is a command ("no neighbor A")
  bool shows_no = false;                // on by default: its "no" form is a line of its own
  bool enters() const { return !spec->enters.empty(); }
};
const std::vector<Pattern>& patterns();

// Where matching stands: a pattern and the next of its words.
struct Walk {
  size_t pattern = 0;
  size_t pos = 0;
  bool skip_next = false;          // a two-word parameter ("vlan 1", "host A") takes the next
  bool rest_taken = false;         // a <text> word took the rest of the line
  std::vector<std::string> typed;  // the words as they fill the pattern (keywords expanded)
};

enum class Fault { none, unknown, ambiguous, incomplete };
struct MatchResult {
  Fault fault = Fault::none;
  size_t at = 0;  // the word where matching failed
  std::vector<Walk> alive;
};

inline constexpr std::string_view kIncomplete = "% The command is not complete: more must follow.";
std::string_view fault_text(Fault fault);

// The patterns a mode accepts on a device of the kind (a sub-interface and a range of
// interfaces take the interface commands too, privileged mode the user mode's, a switch's
// privileged mode its own).
std::vector<size_t> mode_patterns(std::string_view mode, DeviceKind kind = DeviceKind::router);
// A banner's text after its delimiter (its first character, or "^C" as the documents write
// Ctrl+C), up to the delimiter's next appearance; `closed` says whether it appears.
std::string banner_text(std::string_view typed, bool* closed = nullptr);

// The privileged commands that stay in their mode, which "do" runs from configuration modes.
std::vector<size_t> exec_patterns();
// How much of a word that matched nothing some command or value could still start with.
size_t fitting_prefix(const MatchResult& m, std::string_view word);
MatchResult walk(const std::vector<size_t>& candidates, const std::vector<std::string>& words,
                 bool negated = false);
// The walks that are complete commands, whole ones first; the first is the one run. A "no"
// form is complete once it names the setting ("no description").
std::vector<const Walk*> complete_walks(const MatchResult& m, bool negated = false);

// The command's words with each parameter in one form: interface names as typed, short or
// full; addresses, prefixes and access-list addresses as the device keeps them
// ("010.1.1.1" as "10.1.1.1", "host A", "any", "A wildcard").
enum class Names { typed, brief, full };
std::vector<std::string> named(const Pattern& p, const Walk& w, Names how);
// The identity and list of a command (its words as `named` gives them, full names).
std::string identity_of(const Pattern& p, const std::vector<std::string>& words);
std::string list_of(const Pattern& p, const std::vector<std::string>& words);

}  // namespace pv::sim
