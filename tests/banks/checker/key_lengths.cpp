/*
 * Measures whether an option's length gives away the key. For single-answer records with one key,
 * it tallies how often the key is a shortest option, one of the two longest, or a longest option,
 * beside the share of options in that place. key_length_failures names any place more than kPoints
 * percentage points from chance. For multiple-answer records, add_marks scores the rule "mark the
 * N longest options" against blind marking, into two OddsTally sums.
 */
#include "banks/checker/key_lengths.hpp"

#include <algorithm>
#include <cmath>

#include "banks/checker/record_text.hpp"

namespace pv::bankcheck {

namespace {

constexpr int kPoints = 3;

struct Tally {
  double held = 0;
  double chance = 0;
  void add(bool key_holds, int options_holding, int options) {
    held += key_holds ? 1 : 0;
    // chance adds the share of options in the place: lengths 5, 5 and 9 give 2/3 for shortest.
    chance += static_cast<double>(options_holding) / options;
  }
  KeyPlace percent(int records) const {
    // A bank with no qualifying record gives a default KeyPlace instead of dividing by zero.
    if (records == 0) return {};
    return {100 * held / records, 100 * chance / records};
  }
};

std::string place_text(const char* place, const KeyPlace& p) {
  return std::string(place) + " " + percent_text(p.share) + " (chance " + percent_text(p.chance) +
         ")";
}

double ways(int n, int k) {
  double out = 1;
  // This builds n choose k as a running product that stays whole at each step: ways(4, 2) goes 1 *
  // 3 / 1 = 3, then 3 * 4 / 2 = 6.
  for (int i = 1; i <= k; ++i) out = out * (n - k + i) / i;
  return out;
}

// The marks of the N longest options of one record: what they score, by the rule and blind.
void add_marks(OddsTally& all_keys, OddsTally& key_share, const std::vector<int>& length,
               const std::vector<bool>& key) {
  const int n = static_cast<int>(length.size());
  const int keys = static_cast<int>(std::count(key.begin(), key.end(), true));
  std::vector<int> sorted = length;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  // The cutoff is the length of the keys-th longest option. The caller skips records with no key
  // and records where every option is a key, so the index is in range.
  const int last = sorted[static_cast<size_t>(keys - 1)];
  int longer = 0, tied = 0, keys_longer = 0, keys_tied = 0;
  for (size_t i = 0; i < length.size(); ++i) {
    longer += length[i] > last ? 1 : 0;
    tied += length[i] == last ? 1 : 0;
    keys_longer += length[i] > last && key[i] ? 1 : 0;
    keys_tied += length[i] == last && key[i] ? 1 : 0;
  }
  // Options longer than the cutoff all get marks, and the remaining marks are spread among the
  // tied options. With lengths 9, 7, 7, 3 and two keys, the cutoff is 7, longer is 1, tied is 2
  // and places is 1.
  const int places = keys - longer;  // marks shared by the tied options
  const bool all = keys_longer == longer && keys_longer + keys_tied == keys;
  const double blind_all = 1 / ways(n, keys);
  // If the keys are the options of lengths 9 and 7, every key falls within the rule's reach, and
  // the score is 1 / ways(2, 1) = 0.5 against a blind 1 / ways(4, 2) = 1/6.
  all_keys.add(all ? 1 / ways(tied, places) : 0, blind_all, blind_all * (1 - blind_all));
  // The keys among N options marked blind are hypergeometric; the share is that over N.
  const double p = static_cast<double>(keys) / n;
  // In the same example the expected key share is (1 + 1 * 1 / 2) / 2 = 0.75 against a blind p of
  // 0.5, with variance 0.25 * 2/3 / 2 = 1/12.
  key_share.add((keys_longer + static_cast<double>(places) * keys_tied / tied) / keys, p,
                p * (1 - p) * (n - keys) / (n - 1) / keys);
}

}  // namespace

KeyLengths key_lengths(const Shared& g) {
  Tally shortest, two_longest, longest;
  int records = 0;
  for (int r = 1; r <= std::min<int>(g.question_count, 1000); ++r) {
    const QuestionRecord& q = g.questions[r];
    const std::vector<int> flags = flagged(q);
    const int n = answer_count(q);
    // Only single-answer records with exactly one flag and at least two options are counted.
    if (kind_of(q) != Kind::single || flags.size() != 1 || n < 2) continue;
    std::vector<int> length;
    for (int i = 1; i <= n; ++i) length.push_back(chars(q.Answer[i]));
    const auto [low, high] = std::minmax_element(length.begin(), length.end());
    const auto longer_than = [&length](int l) {
      return std::count_if(length.begin(), length.end(), [l](int m) { return m > l; });
    };
    // Flags are 1-based slots, while `length` is 0-based.
    const int key = length[static_cast<size_t>(flags.front() - 1)];
    shortest.add(key == *low, static_cast<int>(std::count(length.begin(), length.end(), *low)), n);
    longest.add(key == *high, static_cast<int>(std::count(length.begin(), length.end(), *high)), n);
    // "One of the two longest" means fewer than two options are strictly longer, so ties can put
    // more than two options in that place. With lengths 9, 8, 8, 3, three of the four options
    // qualify.
    two_longest.add(longer_than(key) < 2,
                    static_cast<int>(std::count_if(length.begin(), length.end(),
                                                   [&](int l) { return longer_than(l) < 2; })),
                    n);
    ++records;
  }
  return {records, shortest.percent(records), two_longest.percent(records),
          longest.percent(records)};
}

std::string key_lengths_text(const KeyLengths& k) {
  return std::to_string(k.records) +
         " single-answer keys: " + place_text("a shortest option", k.shortest) + ", " +
         place_text("one of the two longest", k.two_longest) + ", " +
         place_text("a longest option", k.longest);
}

std::vector<std::string> key_length_failures(const KeyLengths& k) {
  std::vector<std::string> out;
  const auto apart = [&out](const char* place, const KeyPlace& p) {
    const double by = p.share - p.chance;
    // A share of 30 against a chance of 25 is 5 points off, which exceeds 3, so a line ending
    // "above chance" is added.
    if (std::abs(by) > kPoints)
      out.push_back("the key is " + place_text(place, p) + ", more than " +
                    std::to_string(kPoints) + " points " + (by > 0 ? "above" : "below") +
                    " chance");
  };
  apart("a shortest option", k.shortest);
  apart("one of the two longest", k.two_longest);
  apart("a longest option", k.longest);
  return out;
}

MultiLengths multi_lengths(const Shared& g) {
  OddsTally all_keys, key_share;
  for (int r = 1; r <= std::min<int>(g.question_count, 1000); ++r) {
    const QuestionRecord& q = g.questions[r];
    const int n = answer_count(q);
    const int keys = static_cast<int>(flagged(q).size());
    // Multiple-answer records need at least one key and one distractor; otherwise no marking can
    // tell.
    if (kind_of(q) != Kind::multi || keys == 0 || keys >= n) continue;
    std::vector<int> length;
    std::vector<bool> key;
    for (int i = 1; i <= n; ++i) {
      length.push_back(chars(q.Answer[i]));
      key.push_back(q.Correct[i] != 0);
    }
    add_marks(all_keys, key_share, length, key);
  }
  return {all_keys.odds(), key_share.odds()};
}

}  // namespace pv::bankcheck
