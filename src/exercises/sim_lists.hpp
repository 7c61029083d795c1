// What an ordered list lets through, read from its entries as the configuration keeps them:
// access lists (standard and extended, numbered or edited in their own mode) by the packets
// they permit, prefix lists by the routes, and the lists matched by a pattern (AS paths,
// communities) by their entries.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "exercises/sim.hpp"

namespace pv::sim {

// The list a configuration line is an entry of ("access-list 20", "ip prefix-list long"), or
// "" for any other line (a "no" line among them).
std::string list_of_line(const Line& line);
// The entries of each list among `lines`, their texts in the order they stand.
std::map<std::string, std::vector<std::string>> lists_of(const std::vector<Line>& lines);

// Whether two lists permit and deny the same, each entry in turn (a prefix list's by its
// sequence number) deciding what it matches and what no entry matches denied: for every
// address, protocol and port (every route of a prefix list) at once, so an entry that
// changes nothing (a repeat, one under another that decides first) leaves a list alike and
// any other makes it unlike. A list matched by patterns is alike when its entries are,
// leaving out those that change nothing as far as the patterns tell.
bool same_effect(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace pv::sim
