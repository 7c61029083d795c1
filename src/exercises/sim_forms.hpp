// The forms a device takes a value in, and the one form it keeps: every equal form of an
// address, a prefix or a mask is stored, shown and graded as that one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/sim.hpp"

namespace pv::sim {

// An IPv6 address and prefix length ("2001:0DB8:0:12:0:0:0:1/64") in the short form a
// device keeps: lower case, no leading zeros, the longest run of zero groups as "::".
// False when the text is no such address.
bool ipv6_prefix(std::string_view typed, std::string* kept = nullptr);
// An IPv4 prefix ("10.20.1.0/16") as a device keeps it: the address cut to its length.
bool ipv4_prefix(std::string_view typed, std::string* kept = nullptr);

// The mask of an address's class (A /8, B /16, C /24); 0 past class C.
uint32_t classful_mask(uint32_t address);

// A configuration line (in its stored words) as the device keeps it in the section it is
// typed in: a mask the device implies written out or left out as the device shows it
// ("network 198.51.100.0" under BGP takes its class's mask, a classful "network" under
// EIGRP stands alone), an OSPF area given as an address by its number, and a pre-shared
// key's host mask left implied.
std::string implied_form(const std::string& text, std::string_view section);

// The interfaces an "interface range" names: a list of single ports and spans
// ("fa0/1 - 5 , fa0/7"), each in its full and short form. "" when it names them, or what
// is wrong.
std::string interface_range(std::string_view text, std::vector<InterfaceName>& out);

}  // namespace pv::sim
