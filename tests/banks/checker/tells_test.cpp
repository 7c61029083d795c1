// The tells measured on small hand-made banks: the places of the keys by length, the longest
// options of a multiple-answer record, the option that repeats a word of the question; ties,
// the records that count, the chance of each and the bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "banks/checker/echo.hpp"
#include "banks/checker/key_lengths.hpp"

namespace pv::bankcheck {
namespace {

struct Choice {
  std::vector<std::string> options;
  std::vector<int> keys;  // slots
  const char* type = "single_answer";
  const char* diagram = "";
  const char* question = "";
};

std::unique_ptr<Shared> bank_of(const std::vector<Choice>& records) {
  auto g = std::make_unique<Shared>();
  g->question_count = static_cast<int16_t>(records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    QuestionRecord& q = g->questions[static_cast<int>(r + 1)];
    q.Type = records[r].type;
    q.DiagramFile[1] = records[r].diagram;
    q.Question = records[r].question;
    for (size_t i = 0; i < records[r].options.size(); ++i)
      q.Answer[static_cast<int>(i + 1)] = records[r].options[i];
    for (int slot : records[r].keys) q.Correct[slot] = 1;
  }
  return g;
}

TEST(KeyLengths, EachPlaceBesideItsChanceWithTiesSharingAPlace) {
  struct Case {
    std::vector<Choice> bank;
    int records;
    KeyPlace shortest, two_longest, longest;
  };
  const Choice unique_shortest{{"aa", "b", "ccc", "dddd"}, {2}};
  const Case cases[] = {
      {{unique_shortest}, 1, {100, 25}, {0, 50}, {0, 25}},
      // "ab" ties "cd" for the shortest; no option has two longer than it.
      {{{{"ab", "cd", "efg"}, {1}}}, 1, {100, 200.0 / 3}, {100, 100}, {0, 100.0 / 3}},
      // "\u00e9t\u00e9" is three characters, as long as "abc".
      {{{{"\xC3\xA9t\xC3\xA9", "abc", "ab", "a"}, {1}}}, 1, {0, 25}, {100, 50}, {100, 50}},
      // Only single-answer records with one flag and two options or more count.
      {{unique_shortest,
        {{"a", "bb", "ccc"}, {1, 2}},
        {{"a"}, {1}},
        {{"a", "bb"}, {1}, "multi_answer"},
        {{"a", "bb"}, {1}, "fill_in_the_blank"},
        {{"a", "bb"}, {1}, "single_answer", "xxsim"}},
       1,
       {100, 25},
       {0, 50},
       {0, 25}},
      {{}, 0, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const KeyLengths k = key_lengths(*bank_of(c.bank));
    EXPECT_EQ(k.records, c.records);
    const std::pair<KeyPlace, KeyPlace> places[] = {
        {k.shortest, c.shortest}, {k.two_longest, c.two_longest}, {k.longest, c.longest}};
    for (const auto& [got, expected] : places) {
      EXPECT_NEAR(got.share, expected.share, 1e-9) << key_lengths_text(k);
      EXPECT_NEAR(got.chance, expected.chance, 1e-9) << key_lengths_text(k);
    }
  }
}

TEST(KeyLengths, ABankOutOfBoundsIsNamedPlaceByPlace) {
  EXPECT_EQ(key_lengths_text({4, {25, 27.5}, {50, 50}, {0, 25}}),
            "4 single-answer keys: a shortest option 25.0 % (chance 27.5 %), one of the two "
            "longest 50.0 % (chance 50.0 %), a longest option 0.0 % (chance 25.0 %)");
  const std::pair<KeyLengths, std::vector<std::string>> cases[] = {
      // Every place within 3 points of chance: nothing to report.
      {{100, {22, 25}, {53, 50}, {22.1, 25}}, {}},
      {{100, {25, 25}, {50, 50}, {21.9, 25}},
       {"the key is a longest option 21.9 % (chance 25.0 %), more than 3 points below "
        "chance"}},
      {{100, {21.9, 25}, {50, 50}, {25, 25}},
       {"the key is a shortest option 21.9 % (chance 25.0 %), more than 3 points below "
        "chance"}},
      {{100, {25, 25}, {60, 50}, {28.1, 25}},
       {"the key is one of the two longest 60.0 % (chance 50.0 %), more than 3 points above "
        "chance",
        "the key is a longest option 28.1 % (chance 25.0 %), more than 3 points above chance"}},
  };
  for (const auto& [k, expected] : cases) EXPECT_EQ(key_length_failures(k), expected);
}

// A learner who never picks the longest option gains when the key is never the longest, even
// with the shortest and the two longest at chance.
TEST(KeyLengths, AKeyNeverTheLongestFails) {
  const std::vector<std::string> options = {"a", "bb", "ccc", "dddd"};
  const KeyLengths k =
      key_lengths(*bank_of({{options, {3}}, {options, {3}}, {options, {1}}, {options, {2}}}));
  EXPECT_EQ(key_length_failures(k),
            std::vector<std::string>{"the key is a longest option 0.0 % (chance 25.0 %), more "
                                     "than 3 points below chance"})
      << key_lengths_text(k);
}

void expect_odds(const Odds& got, const Odds& expected) {
  EXPECT_EQ(got.records, expected.records);
  EXPECT_NEAR(got.share, expected.share, 1e-9) << odds_text(got);
  EXPECT_NEAR(got.chance, expected.chance, 1e-9) << odds_text(got);
}

// Two keys among four options: the two longest are both keys; three options tie for the two
// places, one of them a key, so a third of the marks are keys and none finds both; one
// option is longer than two tied for the last place, so half the time the marks are right.
TEST(MultiLengths, MarksTheNLongestWithTiedOptionsSharingTheLastPlaces) {
  const MultiLengths m = multi_lengths(*bank_of({
      {{"aaaa", "bbb", "cc", "d"}, {1, 2}, "multi_answer"},
      {{"aa", "bb", "cc", "d"}, {1, 4}, "multi_answer"},
      {{"aaa", "bb", "cc", "d", "e"}, {1, 2}, "multi_answer"},
      // Not counted: a single answer, every option a key, no key.
      {{"aaaa", "b"}, {1}},
      {{"aa", "b"}, {1, 2}, "multi_answer"},
      {{"aa", "b"}, {}, "multi_answer"},
  }));
  expect_odds(m.all_keys, {3, 100 * 1.5 / 3, 100 * (1.0 / 6 + 1.0 / 6 + 1.0 / 10) / 3});
  expect_odds(m.key_share, {3, 100 * (1 + 1.0 / 3 + 0.75) / 3, 100 * (0.5 + 0.5 + 0.4) / 3});
}

TEST(Echo, TheOneOptionRepeatingAContentWordOfTheQuestionBesideItsChance) {
  EXPECT_EQ(words_of("Show <b>IP</b>&nbsp;bgp R1's 802.1Q"),
            (std::vector<std::string>{"show", "ip", "bgp", "r1", "s", "802", "1q"}));
  EXPECT_EQ(content_words("Which TWO ports does the trunk carry? (Choose two.)"),
            (std::set<std::string>{"carry", "ports", "trunk"}));
  const Odds o = echo_odds(*bank_of({
      {{"ARP resolves it", "DNS", "DHCP"}, {1}, "single_answer", "", "Which protocol resolves?"},
      {{"Trunk allowed list", "Mode", "Speed", "Duplex"},
       {1, 2},
       "multi_answer",
       "",
       "Which two settings change the trunk?"},
      // Not counted: two options repeat a word (case-blind), none does ("ports" is not
      // "port", "the" no content word), a fill-in.
      {{"An access port", "Port 80", "None"}, {3}, "single_answer", "", "Which port?"},
      {{"A port", "The trunk"}, {2}, "single_answer", "", "Which ports carry the VLANs?"},
      {{"resolves"}, {1}, "fill_in_the_blank", "", "Which protocol resolves?"},
  }));
  expect_odds(o, {2, 100, 100 * (1.0 / 3 + 0.5) / 2});
}

// Within 3 points of chance, or within two standard errors where those are wider.
TEST(Odds, ALargeBankKeepsThreePointsASmallOneTwoStandardErrors) {
  OddsTally tally;
  for (int i = 0; i < 4; ++i) tally.add(i == 0 ? 1 : 0, 0.25, 0.1875);
  expect_odds(tally.odds(), {4, 25, 25});
  EXPECT_NEAR(tally.odds().error, 100 * std::sqrt(0.75) / 4, 1e-9);
  const std::pair<Odds, std::string> cases[] = {
      {{100, 22, 25, 1}, ""},
      {{100, 28.1, 25, 1},
       "the key is 28.1 % (chance 25.0 %, 100 records), more than 3.0 points above chance"},
      {{15, 3, 24.3, 11.1}, ""},
      {{15, 0, 24.3, 11.1},
       "the key is 0.0 % (chance 24.3 %, 15 records), more than 22.2 points below chance"},
  };
  for (const auto& [o, expected] : cases) EXPECT_EQ(odds_failure("the key is", o), expected);
}

}  // namespace
}  // namespace pv::bankcheck
