// The replies a learner who knows the answer types into the fill-ins whose forms were in
// doubt: each is graded right, or the question says, in words the learner reads, the form
// that rules it out. The clue never counts: a test does not show it.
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

struct Reply {
  std::string_view module;
  int record;
  std::string_view typed;
  std::string_view ruled_out_by{};  // words of the question; empty where the reply is right
};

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
};

TEST(EveryBankFile, GradesTheUsualRepliesOfAFillInOrSaysTheFormThatRulesThemOut) {
  std::map<std::string_view, std::unique_ptr<Shared>> loaded;
  for (const Reply& r : kReplies) {
    auto& g = loaded[r.module];
    if (!g) g = load_module(r.module);
    ASSERT_TRUE(g) << r.module;
    ASSERT_LE(r.record, g->question_count) << r.module;
    const QuestionRecord& q = g->questions[r.record];
    ASSERT_EQ(kind_of(q), Kind::fill) << r.module << " record " << r.record;
    const bool right = fill_in_matches(std::string(r.typed), q);
    if (r.ruled_out_by.empty())
      EXPECT_TRUE(right) << r.module << " record " << r.record << " refuses \"" << r.typed << "\"";
    else
      EXPECT_TRUE(right || contains(lcase(q.Question), r.ruled_out_by))
          << r.module << " record " << r.record << " refuses \"" << r.typed
          << "\" and its question does not say \"" << r.ruled_out_by << "\"";
  }
}

}  // namespace
}  // namespace pv::bankcheck
