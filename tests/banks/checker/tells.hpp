// What a test-wise learner gains over a bank by a rule of thumb that ignores the subject:
// the key's place by length, the one option that repeats a word of the question, the longest
// options of a multiple-answer record. Each is measured beside a blind guess among the same
// options and must stay near it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/shared.hpp"

namespace pv::bankcheck {

// How often the rule's guess is right over the records measured, beside how often a blind
// guess among the same options would be, both in percent, with the standard error of the
// blind guess's share.
struct Odds {
  int records{};
  double share{};
  double chance{};
  double error{};
};

// Adds up the records one by one: the rule's expected score on a record, a blind guess's,
// and the variance of the blind guess's score, each between 0 and 1.
class OddsTally {
 public:
  void add(double rule, double blind, double blind_variance);
  Odds odds() const;

 private:
  int records_ = 0;
  double rule_ = 0, blind_ = 0, variance_ = 0;
};

// "12.5 %".
std::string percent_text(double p);
// "6.7 % (chance 25.7 %, 15 records)".
std::string odds_text(const Odds& o);
// Empty when the share lies within 3 points of chance, or within two standard errors where a
// bank is small; else what the rule gains or loses, "the key is <what> 0.0 % ...".
std::string odds_failure(const std::string& what, const Odds& o);

// Every tell of the bank, a line each headed by the module's name, for the test output.
std::string tells_text(const Shared& g, const std::string& module);
// Where and what, for each tell of the bank that lies off chance.
std::vector<std::pair<std::string, std::string>> tell_failures(const Shared& g);

}  // namespace pv::bankcheck
