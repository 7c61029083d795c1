#include "banks/checker/key_lengths.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "banks/checker/record_text.hpp"

namespace pv::bankcheck {

namespace {

constexpr int kPoints = 3;

struct Tally {
  double held = 0;
  double chance = 0;
  void add(bool key_holds, int options_holding, int options) {
    held += key_holds ? 1 : 0;
    chance += static_cast<double>(options_holding) / options;
  }
  KeyPlace percent(int records) const {
    if (records == 0) return {};
    return {100 * held / records, 100 * chance / records};
  }
};

std::string percent_text(double p) {
  char out[16];
  std::snprintf(out, sizeof out, "%.1f %%", p);
  return out;
}

std::string place_text(const char* place, const KeyPlace& p) {
  return std::string(place) + " " + percent_text(p.share) + " (chance " + percent_text(p.chance) +
         ")";
}

}  // namespace

KeyLengths key_lengths(const Shared& g) {
  Tally shortest, two_longest, longest;
  int records = 0;
  for (int r = 1; r <= std::min<int>(g.question_count, 1000); ++r) {
    const QuestionRecord& q = g.questions[r];
    const std::vector<int> flags = flagged(q);
    const int n = answer_count(q);
    if (kind_of(q) != Kind::single || flags.size() != 1 || n < 2) continue;
    std::vector<int> length;
    for (int i = 1; i <= n; ++i) length.push_back(chars(q.Answer[i]));
    const auto [low, high] = std::minmax_element(length.begin(), length.end());
    const auto longer_than = [&length](int l) {
      return std::count_if(length.begin(), length.end(), [l](int m) { return m > l; });
    };
    const int key = length[static_cast<size_t>(flags.front() - 1)];
    shortest.add(key == *low, static_cast<int>(std::count(length.begin(), length.end(), *low)), n);
    longest.add(key == *high, static_cast<int>(std::count(length.begin(), length.end(), *high)), n);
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

}  // namespace pv::bankcheck
