// The product reads as one book: each term is spelled one way in every bank.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "banks/checker/testing.hpp"
#include "platform/vbtext.hpp"

namespace pv::bankcheck {
namespace {

struct Spelling {
  const char* other;  // matched in any letter case, unless `exact_case`
  const char* house;
  bool exact_case = false;
};

constexpr Spelling kSpellings[] = {
    {"e-mail", "email"},
    {"punchdown", "punch-down"},
    {"non-repudiation", "nonrepudiation"},
    {"anti-malware", "antimalware"},
    {"error-disabled", "err-disabled"},
    {"nonbackbone", "non-backbone"},
    {"non-broadcast", "nonbroadcast"},
    {"hold-down", "holddown"},
    {"set-up", "setup"},
    {"dialogue", "dialog"},
    {"the internet", "the Internet", true},
    {"internet layer", "Internet layer", true},
    {"EBGP", "eBGP", true},
    {"IBGP", "iBGP", true},
    {"IPV6CP", "IPv6CP", true},
};

bool uses(std::string_view text, const Spelling& s) {
  return (s.exact_case ? std::string(text) : lcase(text)).find(s.other) != std::string::npos;
}

std::string record_text(const QuestionRecord& q) {
  std::string text = q.Question + "\n" + q.Explanation + "\n" + q.Clue + "\n" + q.Reference;
  for (int i = 1; i <= 6; ++i) text += "\n" + q.Answer[i];
  return text;
}

TEST(EveryBankFile, SpellsEachTermTheHouseWay) {
  for (const BankFileInfo& file : bank_files()) {
    const auto g = load_module(file.module);
    ASSERT_TRUE(g) << file.module;
    for (int r = 1; r <= g->question_count; ++r) {
      const std::string text = record_text(g->questions[r]);
      for (const Spelling& s : kSpellings)
        EXPECT_FALSE(uses(text, s)) << file.module << " record " << r << " writes \"" << s.other
                                    << "\" for \"" << s.house << "\"";
    }
  }
}

// A MAC address written with colons, or in dotted groups of four ("0011.2233.4455"); an
// "x" stands for a digit the text leaves open.
const std::regex kOtherMac(
    "([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}"
    "|(^|[^0-9A-Fa-f.])[0-9A-Fa-fxX]{4}(\\.[0-9A-Fa-fxX]{4}){2}(?![0-9A-Fa-f]|\\.[0-9])");

// The records left out: one asks how a MAC address may be written, and in the others the
// dotted groups of four are IS-IS system IDs, not MAC addresses.
const std::set<std::pair<std::string_view, int>> kLeftOut = {
    {"PB_SOLK_VARB", 99}, {"PB_HOLMI_Pelma", 78}, {"PB_HOLMI_Combo", 78}};

// Quoted spans ("...") cut out: what a device printed, as the question quotes it.
std::string unquoted(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      out += c;
    }
  }
  return out;
}

// The texts where a MAC address is the product's own writing, not device output: the
// options, the explanation and the question's first line (the lines after a break show an
// exhibit), each without its quotes. A simulator task's texts are its transcript, and a
// fill-in's answers are the forms a learner may type.
std::string own_writing(const QuestionRecord& q) {
  if (kind_of(q) == Kind::sim) return "";
  std::string text = unquoted(q.Question.substr(0, q.Question.find("<br>")));
  text += "\n" + unquoted(q.Explanation);
  if (kind_of(q) != Kind::fill)
    for (int i = 1; i <= 6; ++i) text += "\n" + unquoted(q.Answer[i]);
  return text;
}

TEST(EveryBankFile, MacPatternFindsOnlyTheOtherForms) {
  for (const char* other : {"00:1A:2B:3C:4D:5E", "host 0011.2233.4455.", "0000.0c07.acXX,"})
    EXPECT_TRUE(std::regex_search(std::string(other), kOtherMac)) << other;
  for (const char* fine : {"00-1A-2B-3C-4D-5E", "49.0001.1921.6800.1001.00", "10.1.10.1",
                           "2001:db8:1:2::10", "up for 00:02:10", "01:00:5e"})
    EXPECT_FALSE(std::regex_search(std::string(fine), kOtherMac)) << fine;
}

// MAC addresses take hyphens (00-1A-2B-3C-4D-5E) wherever the product writes one itself.
TEST(EveryBankFile, WritesMacAddressesWithHyphens) {
  for (const BankFileInfo& file : bank_files()) {
    const auto g = load_module(file.module);
    ASSERT_TRUE(g) << file.module;
    for (int r = 1; r <= g->question_count; ++r) {
      if (kLeftOut.contains({file.module, r})) continue;
      std::smatch mac;
      const std::string text = own_writing(g->questions[r]);
      EXPECT_FALSE(std::regex_search(text, mac, kOtherMac))
          << file.module << " record " << r << " writes the MAC address \"" << mac.str() << "\"";
    }
  }
}

}  // namespace
}  // namespace pv::bankcheck
