// Tasks typed as learners type them, graded by the engine's own checks: right work in the
// learner's own forms passes, and plainly wrong final configurations fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/sim_tasks.hpp"

namespace pv::sim {
namespace {

// One attempt at a task: the bank's short name and record number as task() looks them up, a
// description printed when the grade differs, the lines typed, and the grade the test expects.
struct Learner {
  std::string bank;
  // Matched against Task::number; task() throws when no task of the bank has it.
  int record = 0;
  std::string what;
  std::vector<std::string> typed;  // from the task's first prompt
  // Left false by default, so every row of kWrong expects failure without saying so.
  bool passes = false;
};

// Configurations the grader must reject. Most type the right command in the wrong place: another
// interface, process, map entry or list position. Others give a wrong mask, leave out a step the
// device needs, enter steps in an order the device refuses, or overwrite or undo a setting after
// typing it.
const std::vector<Learner> kWrong = {
    {"WOB",
     81,
     "the address and no shutdown on another interface than g0/0",
     {"enable", "conf t", "interface g0/0", "interface g0/1",
      "ip address 192.0.2.1 255.255.255.252", "no shutdown", "router bgp 65001",
      "neighbor 192.0.2.2 remote-as 65002"}},
    {"PIRAL",
     92,
     "the IPS rule applied to G0/1 after only entering G0/0",
     {"enable", "conf t", "ip ips config location flash:ips", "ip ips name edge-ips",
      "interface g0/0", "exit", "interface g0/1", "ip ips edge-ips in"}},
    {"JEKO",
     87,
     "PAP set up on another serial interface",
     {"enable", "conf t", "username hq password hqpap1", "interface serial0/0/0",
      "encapsulation ppp", "interface serial0/0/1", "ppp authentication pap",
      "ppp pap sent-username branch7 password pap4wan"}},
    {"ZUM",
     62,
     "the native VLAN set on another port",
     {"enable", "conf t", "interface gigabitethernet0/2", "switchport trunk native vlan 99",
      "end"}},
    {"HOLMI",
     94,
     "the neighbor defined under another BGP process",
     {"enable", "conf t", "router bgp 65001", "exit", "router bgp 65002",
      "neighbor 192.0.2.1 remote-as 65002"}},
    {"HOLMI",
     95,
     "the network and the stub under another EIGRP process",
     {"enable", "conf t", "router eigrp 100", "router eigrp 101", "network 10.0.0.0",
      "eigrp stub connected"}},
    {"HOLMI",
     96,
     "each redistribution under the other process",
     {"enable", "conf t", "router ospf 1", "redistribute ospf 1 metric 1544 2000 255 1 1500",
      "router eigrp 100", "redistribute eigrp 100 subnets"}},
    {"HOLMI",
     102,
     "the passive interface under another OSPF process",
     {"enable", "conf t", "router ospf 2", "passive-interface fastethernet0/0",
      "interface fastethernet0/1", "ip ospf network point-to-point"}},
    {"PIRAL",
     95,
     "the access list matched in another crypto map entry",
     {"enable", "conf t", "access-list 110 permit ip 10.1.0.0 0.0.255.255 10.2.0.0 0.0.255.255",
      "access-list 110 permit ip 10.1.0.0 0.0.255.255 10.3.0.0 0.0.255.255",
      "crypto map vpn-map 10 ipsec-isakmp", "exit", "crypto map vpn-map 20 ipsec-isakmp",
      "match address 110"}},
    {"WOB",
     96,
     "the local preference set in another route map entry",
     {"enable", "conf t", "route-map prefer-a permit 10", "exit", "route-map prefer-a permit 20",
      "set local-preference 200", "router bgp 65001",
      "neighbor 203.0.113.1 route-map prefer-a in"}},
    {"HOLMI",
     92,
     "the address with a /24 mask where the task asks /30",
     {"enable", "conf t", "interface serial0/0", "ip address 10.1.12.1 255.255.255.0",
      "encapsulation ppp", "bandwidth 128", "no shutdown"}},
    {"GUDAR",
     101,
     "an address on a switch port never made a routed port",
     {"enable", "conf t", "interface fastethernet0/1", "ip address 172.16.1.1 255.255.255.252"}},
    {"GUDAR",
     91,
     "the trunk mode before its encapsulation on a switch that also speaks ISL",
     {"enable", "conf t", "interface fa0/24", "switchport mode trunk",
      "switchport trunk encapsulation dot1q", "switchport trunk native vlan 99"}},
    {"PIRAL",
     83,
     "the host entry after the subnet that holds the host",
     {"enable", "conf t", "access-list 20 permit 10.10.8.0 0.0.7.255",
      "access-list 20 deny host 10.10.9.77", "access-list 20 permit 192.168.100.0 0.0.3.255"}},
    {"JEKO",
     91,
     "the address given before the interface joins the VRF, which removes it",
     {"enable", "conf t", "ip vrf custa", "rd 65000:10", "interface g0/1",
      "ip address 192.168.10.1 255.255.255.0", "ip vrf forwarding custa", "no shutdown"}},
    {"WOB",
     86,
     "the route typed and taken back at once",
     {"enable", "conf t", "ip route 0.0.0.0 0.0.0.0 203.0.113.1",
      "no ip route 0.0.0.0 0.0.0.0 203.0.113.1"}},
    {"ZUM",
     66,
     "the priority changed again after it was set",
     {"enable", "conf t", "spanning-tree vlan 10 priority 24576",
      "spanning-tree vlan 10 priority 4096", "end", "copy running-config startup-config"}},
};

// Correct work in forms the model transcript does not use. These include permits whose order
// cannot change what matches, an extra save or show, a setting given before the feature is
// enabled, an added user, and a wrong statement removed after the right one. Each row sets passes
// to true.
const std::vector<Learner> kRight = {
    {"PIRAL",
     83,
     "the two permits, whose order does not matter, swapped",
     {"enable", "conf t", "access-list 20 deny host 10.10.9.77",
      "access-list 20 permit 192.168.100.0 0.0.3.255", "access-list 20 permit 10.10.8.0 0.0.7.255"},
     true},
    {"PIRAL",
     95,
     "the two entries of the list in the other order",
     {"enable", "conf t", "access-list 110 permit ip 10.1.0.0 0.0.255.255 10.3.0.0 0.0.255.255",
      "access-list 110 permit ip 10.1.0.0 0.0.255.255 10.2.0.0 0.0.255.255",
      "crypto map vpn-map 10 ipsec-isakmp", "match address 110"},
     true},
    {"ZUM",
     62,
     "the asked command followed by a save",
     {"enable", "conf t", "interface gigabitethernet0/1", "switchport trunk native vlan 99", "end",
      "copy running-config startup-config"},
     true},
    {"ZUM",
     65,
     "the asked command followed by a look at its effect",
     {"enable", "conf t", "vtp mode transparent", "end", "show vtp status"},
     true},
    {"GUDAR",
     95,
     "the maximum set before port security is turned on",
     {"enable", "conf t", "interface fastethernet0/3", "switchport mode access",
      "switchport port-security maximum 2", "switchport port-security", "end"},
     true},
    {"GUDAR",
     89,
     "a bare switchport typed on a port already set",
     {"enable", "conf t", "vlan 10", "name Sales", "vlan 20", "name Engineering", "interface fa0/5",
      "switchport access vlan 10", "switchport", "description Front desk printer",
      "interface fa0/6", "switchport access vlan 20"},
     true},
    {"ZUM",
     89,
     "a second user next to the one the task asks for",
     {"enable", "conf t", "username branch1 password wan2go", "username admin password s3cret",
      "interface serial0/0/0", "encapsulation ppp"},
     true},
    {"GUDAR",
     101,
     "the port made a routed port first",
     {"enable", "conf t", "interface fastethernet0/1", "no switchport",
      "ip address 172.16.1.1 255.255.255.252", "no shutdown"},
     true},
    {"WOB",
     83,
     "the wrong statement removed after the right one is added",
     {"enable", "conf t", "router bgp 65001", "network 10.20.0.0 mask 255.255.0.0",
      "no network 10.20.0.0 mask 255.255.255.0"},
     true},
    {"JEKO",
     84,
     "the DLCI tied before the address, the address typed in the DLCI's mode",
     {"enable", "conf t", "interface serial0/0/0", "encapsulation frame-relay",
      "interface serial0/0/0.102 point-to-point", "frame-relay interface-dlci 102",
      "ip address 10.1.2.1 255.255.255.252"},
     true},
};

// Both tables go through one loop. For each row, the typed lines are graded by passes() and
// compared with the row's expected grade.
TEST(SimulatorLearners, RightWorkPassesInTheLearnersFormsAndWrongWorkFails) {
  // The tables are walked through pointers, so neither vector is copied.
  for (const std::vector<Learner>* rows : {&kWrong, &kRight}) {
    for (const Learner& l : *rows) {
      const Task& t = task(l.bank, l.record);
      // gtest builds the streamed message only when the expectation fails, so result_of runs again
      // only then, printing the full result INI beside the row's description.
      EXPECT_EQ(passes(t, l.typed), l.passes) << l.bank << " " << l.record << ": " << l.what << "\n"
                                              << result_of(t, l.typed);
    }
  }
}

}  // namespace
}  // namespace pv::sim
