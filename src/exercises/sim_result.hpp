// The result the task's checks read: keys from the configuration as it stands, counted only
// where the task puts them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "exercises/sim.hpp"

namespace pv::sim {

// A result key of the configuration, its value, and where it stands: its section and
// setting ("interface fastethernet0/5\nswitchport access vlan"), and for a key that shows
// part of a setting the rest of it.
struct Key {
  std::string key, value, place;
};

// What the model transcript leaves on its device: the places of each key, the entries of
// each list (access, prefix and pattern lists) as they stand, what it removes, and the
// command the task asks for (the model's last).
struct Model {
  std::map<std::string, std::set<std::string>> places;
  std::map<std::string, std::vector<std::string>> lists;
  std::vector<std::pair<std::string, Line>> removals;  // its "no" lines and their sections
  Command asked;
};

// The keys of the configuration, in order. With a model, a key the model has counts only
// where the model has it, and the entries of a list the model has only where the list
// permits and denies what the model's does.
std::vector<Key> configuration_keys(const Device& dev, const Model* model);

// Text as a result key: lower case, blanks and the characters INI files give a meaning to
// written "_".
std::string result_key(std::string text);

}  // namespace pv::sim
