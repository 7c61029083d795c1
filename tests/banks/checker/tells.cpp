/*
 * Turns per-record scores of a rule and a blind guess into percentages with the blind guess's
 * standard error, formats them, and judges whether a tell lies too far from chance. tells_text
 * gathers the key-length, echo and multiple-answer tells into a line each headed by the module;
 * tell_failures gathers the same tells as where-and-what pairs, key-length ones through
 * key_length_failures and the others through odds_failure.
 */
#include "banks/checker/tells.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "banks/checker/echo.hpp"
#include "banks/checker/key_lengths.hpp"

namespace pv::bankcheck {

namespace {

// The least tolerance, in percentage points, however large the bank.
constexpr double kPoints = 3;

const char* const kEcho = "the one option repeating a word of the question is the key in";
const char* const kAllKeys = "the N longest options of a record with N keys are its keys in";
const char* const kKeyShare = "keys among the N longest options of a record with N keys:";

}  // namespace

// Variances of independent records add, so the standard error of the summed blind score is the
// square root of their sum.
void OddsTally::add(double rule, double blind, double blind_variance) {
  ++records_;
  rule_ += rule;
  blind_ += blind;
  variance_ += blind_variance;
}

Odds OddsTally::odds() const {
  // An empty tally returns zeroed odds rather than dividing by zero.
  if (records_ == 0) return {};
  // E.g. four records each with variance 0.1875 give an error of 100 * sqrt(0.75) / 4, about 21.7
  // points.
  return {records_, 100 * rule_ / records_, 100 * blind_ / records_,
          100 * std::sqrt(variance_) / records_};
}

std::string percent_text(double p) {
  char out[16];
  std::snprintf(out, sizeof out, "%.1f %%", p);
  return out;
}

std::string odds_text(const Odds& o) {
  return percent_text(o.share) + " (chance " + percent_text(o.chance) + ", " +
         std::to_string(o.records) + " records)";
}

std::string odds_failure(const std::string& what, const Odds& o) {
  // E.g. error 11.1 gives a bound of 22.2 points; share 0 against chance 24.3 lies 24.3 below and
  // fails.
  const double bound = std::max(kPoints, 2 * o.error);
  const double by = o.share - o.chance;
  if (std::abs(by) <= bound) return "";
  char points[16];
  std::snprintf(points, sizeof points, "%.1f", bound);
  return what + " " + odds_text(o) + ", more than " + points + " points " +
         (by > 0 ? "above" : "below") + " chance";
}

std::string tells_text(const Shared& g, const std::string& module) {
  const MultiLengths multi = multi_lengths(g);
  const std::string lines[] = {key_lengths_text(key_lengths(g)),
                               std::string(kEcho) + " " + odds_text(echo_odds(g)),
                               std::string(kAllKeys) + " " + odds_text(multi.all_keys) + "; " +
                                   kKeyShare + " " + odds_text(multi.key_share)};
  std::string out;
  for (const std::string& line : lines) out += module + ": " + line + "\n";
  return out;
}

std::vector<std::pair<std::string, std::string>> tell_failures(const Shared& g) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::string& f : key_length_failures(key_lengths(g)))
    out.emplace_back("key lengths", std::move(f));
  // Computed once, its two odds serve two separate tells below.
  const MultiLengths multi = multi_lengths(g);
  const std::pair<const char*, std::pair<const char*, Odds>> tells[] = {
      {"echo", {kEcho, echo_odds(g)}},
      {"multiple-answer lengths", {kAllKeys, multi.all_keys}},
      {"multiple-answer lengths", {kKeyShare, multi.key_share}}};
  for (const auto& [where, tell] : tells)
    if (std::string f = odds_failure(tell.first, tell.second); !f.empty())
      out.emplace_back(where, std::move(f));
  return out;
}

}  // namespace pv::bankcheck
