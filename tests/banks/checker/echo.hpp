// The echo tell: in a choice record where exactly one option repeats a word of the question,
// a test-wise learner picks that option (or shuns it). Over a bank, that option must be a key
// about as often as a blind guess among the record's options is.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "banks/checker/tells.hpp"
#include "core/shared.hpp"

namespace pv::bankcheck {

// The words of a text, in lower case: runs of ASCII letters and digits, with tags and
// entities left out ("show ip bgp<br>" is "show", "ip", "bgp").
std::vector<std::string> words_of(std::string_view text);

// The words of a question that carry its subject: three characters or more, and not a
// function word ("which", "does", "the") or a word every question may hold ("choose",
// "true", the counts of "Choose two"). A shorter word is too often an article, a
// preposition or a part of a name ("ip", "r1") to tell.
std::set<std::string> content_words(std::string_view question);

// Over the single- and multiple-answer records with two options or more, at least one key
// and one distractor, where exactly one option holds a content word of the question as a
// word of its own (case-blind; "ports" does not repeat "port"): how often that option is a
// key, beside the part of the record's options that are keys.
Odds echo_odds(const Shared& g);

}  // namespace pv::bankcheck
