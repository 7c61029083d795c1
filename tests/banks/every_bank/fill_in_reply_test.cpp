// The replies a learner who knows the answer types into the fill-ins whose forms were in
// doubt: each is graded right, or it is refused and the question says, in words the learner
// reads, the form that rules it out. The clue never counts: a test does not show it.
// One rule for commands in every bank: "Type the full command" accepts each keyword's full
// form and no abbreviation; a question that says nothing accepts the usual short forms; any
// other form is said in the question. The same command is graded alike wherever it is asked.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "banks/checker/record_text.hpp"
#include "banks/checker/testing.hpp"
#include "platform/vbtext.hpp"
#include "testrun/grading.hpp"

namespace pv::bankcheck {
namespace {

// One reply to grade: the bank module, the record number within it, and the exact text a learner
// types. With ruled_out_by left empty, the reply must be accepted. Otherwise it must be refused,
// and those words must appear in the record's question.
struct Reply {
  std::string_view module;
  // The record number as the bank counts it. The test indexes the loaded questions with it
  // directly, so 1 is the first record and question_count the last.
  int record;
  // This text is handed to the grader with its letter case and spacing intact. That is why "7E"
  // and "7e" for PB_JEKO_Velto record 2 are separate entries, both expected right.
  std::string_view typed;
  // These words are searched for in the lower-cased question, so they must be written in lower
  // case to match at all.
  std::string_view ruled_out_by{};  // words of the question; empty where the reply is right
};

// Entries for one record usually sit together, a right form followed by refused ones, but order
// carries no meaning: the test walks the array once and judges each entry alone. A record may come
// back further down, as PB_JEKO_Velto 26 does with "sh interfaces multilink 1". Modules may repeat
// freely, since each is loaded once.
const Reply kReplies[] = {
    {"PB_JEKO_Velto", 2, "7E"},
    {"PB_JEKO_Velto", 2, "7e"},
    {"PB_JEKO_Velto", 2, "126"},
    {"PB_JEKO_Velto", 2, "01111110"},
    {"PB_JEKO_Velto", 2, "0x7E", "two hexadecimal digits"},
    {"PB_JEKO_Velto", 12, "10.1.1.2"},
    {"PB_JEKO_Velto", 12, "10.1.1.2/30", "without a prefix length"},
    {"PB_JEKO_Velto", 21, "IPv6CP"},
    {"PB_JEKO_Velto", 21, "IPv6 Control Protocol", "abbreviation"},
    {"PB_JEKO_Velto", 23, "Authenticate-Ack"},
    {"PB_JEKO_Velto", 23, "authenticate ack", "joined by a hyphen"},
    {"PB_JEKO_Velto", 26, "show interfaces multilink 1"},
    {"PB_JEKO_Velto", 26, "show interface multilink 1", "full command"},
    {"PB_ZUM_Velto", 8, "sh ip int br", "full command"},
    {"PB_ZUM_Velto", 9, "show interfaces vlan 10"},
    {"PB_ZUM_Velto", 9, "show interface vlan 10", "full command"},
    {"PB_ZUM_Velto", 11, "show cdp neighbors"},
    {"PB_ZUM_Velto", 11, "show cdp neighbor", "full command"},
    {"PB_ZUM_Velto", 49, "show ip route"},
    {"PB_ZUM_Velto", 49, "sh ip route"},
    {"PB_PIRAL_Velto", 18, "CoA"},
    {"PB_PIRAL_Velto", 18, "RADIUS CoA"},
    {"PB_PIRAL_Velto", 18, "Change of Authorization", "abbreviation"},
    {"PB_PIRAL_Velto", 33, "show ip nat translations"},
    {"PB_PIRAL_Velto", 33, "show ip nat translation", "full command"},
    {"PB_PIRAL_Velto", 35, "SPAN"},
    {"PB_PIRAL_Velto", 35, "switched port analyzer", "abbreviation"},
    {"PB_PIRAL_Velto", 36, "RSPAN"},
    {"PB_PIRAL_Velto", 36, "remote SPAN", "abbreviation"},
    {"PB_PIRAL_Velto", 34, "6"},
    {"PB_PIRAL_Velto", 34, "6 addresses", "number only"},
    {"PB_PIRAL_Velto", 42, "45"},
    {"PB_PIRAL_Velto", 42, "45 keys", "number only"},
    {"PB_PIRAL_Velto", 45, "4500"},
    {"PB_PIRAL_Velto", 45, "UDP 4500", "number only"},
    {"PB_PIRAL_Velto", 47, "32"},
    {"PB_PIRAL_Velto", 47, "32 bits", "number only"},
    {"PB_VARB_Velto", 25, "1022"},
    {"PB_VARB_Velto", 29, "10.1.1.65"},
    {"PB_VARB_Velto", 29, "10.1.1.65/26", "without a prefix length"},
    {"PB_VARB_Velto", 47, "::"},
    {"PB_VARB_Velto", 47, "::/128"},
    {"PB_VARB_Velto", 47, "0:0:0:0:0:0:0:0", "shortest form"},
    {"PB_VARB_Velto", 55, "01-00-5e"},
    {"PB_VARB_Velto", 55, "01:00:5E"},
    {"PB_VARB_Velto", 55, "0100.5e", "with hyphens"},
    {"PB_VARB_Velto", 96, "trap"},
    {"PB_VARB_Velto", 96, "traps", "in the singular"},
    {"PB_GUDAR_velto", 29, "write memory"},
    {"PB_GUDAR_velto", 29, "wr mem"},
    {"PB_GUDAR_velto", 32, "default-information originate"},
    {"PB_GUDAR_velto", 60, "disabled"},
    {"PB_GUDAR_velto", 60, "disabled state", "as one word"},
    {"PB_GUDAR_velto", 61, "discarding"},
    {"PB_GUDAR_velto", 61, "discarding state", "as one word"},
    {"PB_GUDAR_velto", 62, "blocking"},
    {"PB_GUDAR_velto", 62, "blocking state", "as one word"},
    {"PB_GUDAR_velto", 63, "encapsulation ppp"},
    {"PB_GUDAR_velto", 63, "encap ppp"},
    {"PB_GUDAR_velto", 76, "ipv6 unicast-routing"},
    {"PB_GUDAR_velto", 77, "HDLC"},
    {"PB_GUDAR_velto", 77, "High-Level Data Link Control"},
    {"PB_GUDAR_velto", 77, "High Level Data Link Control", "abbreviation"},
    {"PB_SOLK_SOLK", 93, "server"},
    {"PB_SOLK_SOLK", 93, "server mode", "one-word name"},
    {"PB_SOLK_VARB", 6, "peer-to-peer"},
    {"PB_SOLK_VARB", 6, "peer to peer"},
    {"PB_SOLK_VARB", 6, "peer-to-peer network", "without the word network"},
    {"PB_SOLK_VARB", 91, "CSMA/CD"},
    {"PB_SOLK_VARB", 91, "carrier sense multiple access with collision detection", "abbreviation"},
    {"PB_SOLK_VARB", 238, "keylogger"},
    {"PB_SOLK_VARB", 238, "keyloggers"},
    {"PB_SOLK_VARB", 238, "keystroke logger", "one-word name"},
    {"PB_WOB_Velto", 41, "67"},
    {"PB_WOB_Velto", 41, "UDP port 67", "port number"},
    {"PB_SOLK_VARB", 167, "80"},
    {"PB_SOLK_VARB", 167, "TCP port 80", "port number"},
    {"PB_WOB_Velto", 18, "show ip bgp summary"},
    {"PB_WOB_Velto", 18, "show bgp summary", "show ip command"},
    {"PB_WOB_Velto", 18, "sh ip bgp sum", "full command"},
    {"PB_HOLMI_Velto", 52, "show ip bgp"},
    {"PB_HOLMI_Velto", 52, "show bgp ipv4 unicast", "show ip command"},
    // The same command alike in every bank that asks it.
    {"PB_HOLMI_Velto", 52, "show ip bgp ipv4 unicast"},
    {"PB_HOLMI_Velto", 52, "sh ip bgp", "full command"},
    {"PB_WOB_Velto", 18, "show ip bgp ipv4 unicast summary"},
    {"PB_WOB_Velto", 18, "show bgp ipv4 unicast summary", "show ip command"},
    {"PB_WOB_Velto", 5, "show cdp neighbors"},
    {"PB_WOB_Velto", 5, "show cdp neighbors detail"},
    {"PB_WOB_Velto", 5, "show cdp neighbor", "full command"},
    {"PB_WOB_Velto", 30, "show interfaces transceiver"},
    {"PB_WOB_Velto", 30, "show interfaces transceiver detail"},
    {"PB_WOB_Velto", 30, "show interface transceiver", "full command"},
    {"PB_GUDAR_velto", 76, "ipv6 unicast", "full command"},
    {"PB_HOLMI_Velto", 83, "ipv6 unicast-routing"},
    {"PB_HOLMI_Velto", 83, "ipv6 unicast", "full command"},
    // The usual short forms, where the question says nothing of the form.
    {"PB_GUDAR_velto", 29, "write"},
    {"PB_GUDAR_velto", 29, "wr"},
    {"PB_GUDAR_velto", 32, "default-info originate"},
    {"PB_GUDAR_velto", 63, "encaps ppp"},
    // Show in full or shortened, every other keyword in full.
    {"PB_GUDAR_velto", 41, "sho access-lists"},
    {"PB_GUDAR_velto", 41, "sh access-list", "every keyword in full"},
    {"PB_ZUM_Velto", 31, "sh ip dhcp snooping binding"},
    {"PB_ZUM_Velto", 31, "sho ip dhcp snooping binding"},
    {"PB_ZUM_Velto", 31, "show ip dhcp snooping bind", "every keyword in full"},
    {"PB_ZUM_Velto", 46, "sh startup-config"},
    {"PB_ZUM_Velto", 46, "show configuration"},
    {"PB_ZUM_Velto", 46, "show start", "every keyword in full"},
    {"PB_ZUM_Velto", 49, "sho ip route", "typed as sh."},
    // Each "Type the full command" record: the full form right, an abbreviation refused.
    {"PB_HOLMI_Velto", 25, "ip ospf hello-interval 5"},
    {"PB_HOLMI_Velto", 25, "ip ospf hello 5", "full command"},
    {"PB_HOLMI_Velto", 40, "area 5 nssa"},
    {"PB_HOLMI_Velto", 62, "bgp router-id 1.1.1.1"},
    {"PB_HOLMI_Velto", 69, "bgp always-compare-med"},
    {"PB_HOLMI_Velto", 69, "bgp always-compare", "full command"},
    {"PB_HOLMI_Velto", 79, "ipv6 address 2001:db8:5:1::/64 eui-64"},
    {"PB_HOLMI_Velto", 79, "ipv6 add 2001:db8:5:1::/64 eui-64", "full command"},
    {"PB_JEKO_Velto", 26, "sh interfaces multilink 1", "full command"},
    {"PB_JEKO_Velto", 30, "show frame-relay map"},
    {"PB_JEKO_Velto", 30, "sh frame-relay map", "full command"},
    {"PB_JEKO_Velto", 31, "encapsulation frame-relay ietf"},
    {"PB_JEKO_Velto", 31, "encap frame-relay ietf", "full command"},
    {"PB_JEKO_Velto", 38, "show frame-relay pvc"},
    {"PB_JEKO_Velto", 38, "sh frame-relay pvc", "full command"},
    {"PB_JEKO_Velto", 60, "ppp chap hostname branch12@isp.example"},
    {"PB_JEKO_Velto", 60, "ppp chap host branch12@isp.example", "full command"},
    {"PB_JEKO_Velto", 61, "show pppoe session"},
    {"PB_JEKO_Velto", 61, "sh pppoe session", "full command"},
    {"PB_JEKO_Velto", 62, "ip nat outside"},
    {"PB_JEKO_Velto", 62, "ip nat out", "full command"},
    {"PB_JEKO_Velto", 69, "show mpls forwarding-table"},
    {"PB_JEKO_Velto", 69, "sh mpls forwarding", "full command"},
    {"PB_JEKO_Velto", 71, "show mpls ldp neighbor"},
    {"PB_JEKO_Velto", 71, "sh mpls ldp nei", "full command"},
    {"PB_JEKO_Velto", 72, "show mpls interface"},
    {"PB_JEKO_Velto", 72, "sh mpls interfaces", "full command"},
    {"PB_JEKO_Velto", 75, "show crypto isakmp sa"},
    {"PB_JEKO_Velto", 75, "sh crypto isakmp sa", "full command"},
    {"PB_PIRAL_Velto", 32, "zone-member security INSIDE"},
    {"PB_PIRAL_Velto", 32, "zone-member sec INSIDE", "full command"},
    {"PB_PIRAL_Velto", 44, "show ip ips configuration"},
    {"PB_PIRAL_Velto", 44, "sh ip ips config", "full command"},
    {"PB_PIRAL_Velto", 52, "crypto isakmp key vpnkey address 198.51.100.2"},
    {"PB_PIRAL_Velto", 52, "crypto isakmp key 0 vpnkey address 198.51.100.2"},
    {"PB_PIRAL_Velto", 52, "crypto isa key vpnkey address 198.51.100.2", "full command"},
    {"PB_WOB_Velto", 19, "bgp log-neighbor-changes"},
    {"PB_WOB_Velto", 19, "bgp log-neighbor", "full command"},
    {"PB_ZUM_Velto", 7, "show etherchannel load-balance"},
    {"PB_ZUM_Velto", 7, "sh etherchannel load-balance", "full command"},
    {"PB_ZUM_Velto", 8, "show ip interface brief"},
    {"PB_ZUM_Velto", 10, "show ip arp"},
    {"PB_ZUM_Velto", 10, "show arp"},
    {"PB_ZUM_Velto", 10, "sh ip arp", "full command"},
    {"PB_ZUM_Velto", 36, "show etherchannel port-channel"},
    {"PB_ZUM_Velto", 36, "show etherchannel detail"},
    {"PB_ZUM_Velto", 36, "sh etherchannel port-channel", "full command"},
    {"PB_ZUM_Velto", 42, "show ip cef"},
    {"PB_ZUM_Velto", 42, "sh ip cef", "full command"},
    {"PB_ZUM_Velto", 43, "show lacp neighbor"},
    {"PB_ZUM_Velto", 43, "sh lacp neighbor", "full command"},
    {"PB_ZUM_Velto", 47, "show pagp neighbor"},
    {"PB_ZUM_Velto", 47, "sh pagp nei", "full command"},
    {"PB_ZUM_Velto", 52, "show adjacency"},
    {"PB_ZUM_Velto", 52, "sh adjacency", "full command"},
    {"PB_ZUM_Velto", 57, "show port-security address"},
    {"PB_ZUM_Velto", 57, "sh port-security address", "full command"},
    {"PB_ZUM_Velto", 76, "spanning-tree mst configuration"},
    {"PB_ZUM_Velto", 76, "spanning-tree mst config", "full command"},
    {"PB_ZUM_Velto", 78, "switchport port-security"},
    {"PB_ZUM_Velto", 78, "switchport port-sec", "full command"},
    {"PB_ZUM_Velto", 79, "show sdm prefer"},
    {"PB_ZUM_Velto", 79, "sh sdm prefer", "full command"},
    {"PB_ZUM_Velto", 80, "aaa new-model"},
    {"PB_ZUM_Velto", 80, "aaa new", "full command"},
    // Right replies that were refused with no word in the question.
    {"PB_SOLK_SOLK", 26, "1000"},
    {"PB_SOLK_SOLK", 26, "1000 Mbps", "without the unit"},
    {"PB_PIRAL_Velto", 37, "deny-packet-inline"},
    {"PB_PIRAL_Velto", 37, "deny packet inline", "as the command takes it"},
    {"PB_PIRAL_Velto", 43, "produce-alert"},
    {"PB_PIRAL_Velto", 43, "produce alert", "as the command takes it"},
    {"PB_VARB_Velto", 25, "1,022", "with no comma"},
    {"PB_VARB_Velto", 66, "convergence"},
    {"PB_VARB_Velto", 66, "converged", "noun"},
    {"PB_SOLK_VARB", 77, "switch"},
    {"PB_SOLK_VARB", 77, "Layer 2 switch"},
    {"PB_SOLK_VARB", 77, "a switch", "in one word"},
};

// For each entry: load its module on first use, check that the record exists and is a fill-in,
// grade the typed text, then either expect acceptance or expect refusal plus the ruling words in
// the question.
TEST(EveryBankFile, GradesTheUsualRepliesOfAFillInOrSaysTheFormThatRulesThemOut) {
  // Caches each loaded module by name across entries. The keys are views of the string literals in
  // kReplies, which live for the whole program, so they stay valid as map keys.
  std::map<std::string_view, std::unique_ptr<Shared>> loaded;
  for (const Reply& r : kReplies) {
    // operator[] inserts an empty pointer the first time a module name is seen. The load below
    // fills it, and every later entry for that module reuses it.
    auto& g = loaded[r.module];
    if (!g) g = load_module(r.module);
    // A failed load ends the whole test here, not just this entry, so the remaining replies go
    // ungraded until the module loads.
    ASSERT_TRUE(g) << r.module;
    // Only the upper end is checked. Since questions is indexed by the record number itself,
    // record question_count is the last valid one. Every record in the table is at least 2.
    ASSERT_LE(r.record, g->question_count) << r.module;
    const QuestionRecord& q = g->questions[r.record];
    // Grading means something only for a fill-in. If a bank changes the record's kind, the test
    // stops here with the module and record named, rather than grading text against another kind
    // of question.
    ASSERT_EQ(kind_of(q), Kind::fill) << r.module << " record " << r.record;
    // fill_in_matches takes a std::string, so the view is copied. Example: for PB_JEKO_Velto
    // record 2, "7E", "7e", "126" and "01111110" must each come back true, and "0x7E" false.
    const bool right = fill_in_matches(std::string(r.typed), q);
    // An empty ruled_out_by marks a reply that must be accepted. continue skips the wording check,
    // which would have nothing to look for.
    if (r.ruled_out_by.empty()) {
      EXPECT_TRUE(right) << r.module << " record " << r.record << " refuses \"" << r.typed << "\"";
      continue;
    }
    // A refused reply must meet two conditions, checked with EXPECT so both failures can show: the
    // grader says no, and the question tells the learner why.
    EXPECT_FALSE(right) << r.module << " record " << r.record << " accepts \"" << r.typed
                        << "\", which its question rules out";
    // This is a plain substring search in the lower-cased question, so "full command" is met by
    // "Type the full command" wherever it stands. Example: for PB_ZUM_Velto 49, "sh ip route" is
    // accepted and "sho ip route" refused, and the question must contain "typed as sh.".
    EXPECT_TRUE(contains(lcase(q.Question), r.ruled_out_by))
        << r.module << " record " << r.record << " refuses \"" << r.typed
        << "\" and its question does not say \"" << r.ruled_out_by << "\"";
  }
}

}  // namespace
}  // namespace pv::bankcheck
