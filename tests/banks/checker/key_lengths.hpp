// Where the key of a single-answer record stands by length among its options, over a whole
// bank, beside where a key drawn at random among the same options would stand. A test-wise
// learner who strikes out the shortest option, keeps the two longest, or picks or shuns the
// longest, must gain nothing; nor one who marks the longest options of a multiple-answer
// record.
#pragma once

#include <string>
#include <vector>

#include "banks/checker/tells.hpp"
#include "core/shared.hpp"

namespace pv::bankcheck {

// How often the key holds a place, and how often a random option of the same record would,
// both in percent of the records measured.
struct KeyPlace {
  double share{};
  double chance{};
};

// Over the single-answer records with one flag and two or more options. Lengths are in
// characters; options of equal length share their place, so a key as short as the shortest
// distractor is a shortest option, and an option is one of the two longest when fewer than
// two options are longer than it. The chance of a record is the part of its options that
// hold the place.
struct KeyLengths {
  int records{};
  KeyPlace shortest{}, two_longest{}, longest{};
};

KeyLengths key_lengths(const Shared& g);

// "58 single-answer keys: a shortest option 24.1 % (chance 30.9 %), ...".
std::string key_lengths_text(const KeyLengths& k);

// One line per place the keys hold too often or too rarely: each place within 3 points of
// chance either way, since a key that is never the longest tells as much as one that always is.
std::vector<std::string> key_length_failures(const KeyLengths& k);

// Marking the N longest options of a multiple-answer record with N keys, over the records
// with a distractor: how often that finds every key, and what part of the marks are keys,
// beside N options marked blind. Options of equal length share the last places: with three
// options tied for the last two marks, each is marked two times in three.
struct MultiLengths {
  Odds all_keys{};
  Odds key_share{};
};

MultiLengths multi_lengths(const Shared& g);

}  // namespace pv::bankcheck
