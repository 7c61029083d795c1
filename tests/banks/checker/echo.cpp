/*
 * Splits texts into lower-case ASCII words with tags and entities skipped, and keeps a question's
 * content words: those of three characters or more that are not in a fixed list of words any
 * question may hold. echo_odds then scans each choice record's options with words_of. Where
 * exactly one option shares a content word with the question, it records whether that option is
 * flagged correct, beside the blind chance keys/options. The per-record outcomes go into an
 * OddsTally, whose odds() gives the result.
 */
#include "banks/checker/echo.hpp"

#include <algorithm>
#include <cctype>

#include "banks/checker/record_text.hpp"

namespace pv::bankcheck {

namespace {

// Words of three characters or more that any question may hold, whatever it asks.
const std::set<std::string, std::less<>> kFunctionWords = {
    "about", "after", "all",   "also",   "and",   "any",   "are",   "because", "been",   "before",
    "both",  "but",   "can",   "choose", "could", "does",  "each",  "either",  "every",  "false",
    "five",  "for",   "four",  "from",   "had",   "has",   "have",  "her",     "his",    "how",
    "into",  "its",   "just",  "may",    "might", "more",  "most",  "must",    "not",    "off",
    "one",   "only",  "other", "our",    "out",   "over",  "per",   "same",    "should", "six",
    "some",  "such",  "than",  "that",   "the",   "their", "them",  "then",    "there",  "these",
    "they",  "this",  "those", "three",  "true",  "two",   "under", "upon",    "very",   "was",
    "were",  "what",  "when",  "where",  "which", "while", "who",   "whose",   "why",    "will",
    "with",  "would", "you",   "your"};

// Only ASCII letters and digits count, whatever the locale says of higher bytes, so a byte of a
// multi-byte character ends a word instead of joining it.
bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
}

// The end of the tag or entity that begins at `at`, or `at` where none does.
size_t markup_end(std::string_view text, size_t at) {
  // A '<' with no later '>' is not a tag; returning `at` lets the caller treat it as a plain
  // separator.
  if (text[at] == '<') {
    const size_t close = text.find('>', at);
    return close == std::string_view::npos ? at : close + 1;
  }
  // An entity needs at least one word character or '#' and a closing ';'. "&amp;" ends after the
  // ';', while "&;" or "& x" return `at`, so the '&' is only a separator.
  if (text[at] == '&') {
    size_t end = at + 1;
    while (end < text.size() && (word_char(text[end]) || text[end] == '#')) ++end;
    return end < text.size() && text[end] == ';' && end > at + 1 ? end + 1 : at;
  }
  return at;
}

}  // namespace

// Markup and separators both close the current word; a word character extends it. For "bgp<br>x",
// "bgp" is pushed when "<br>" is skipped, and "x" is pushed after the loop.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (size_t at = 0; at < text.size();) {
    if (const size_t end = markup_end(text, at); end != at) {
      at = end;
    } else if (word_char(text[at])) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
      // The continue skips the flush below, so the word stays open across consecutive word
      // characters.
      continue;
    } else {
      ++at;
    }
    if (!word.empty()) out.push_back(std::move(word));
    // The moved-from string is left in an unspecified state, so it is cleared before it is reused.
    word.clear();
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

std::set<std::string> content_words(std::string_view question) {
  std::set<std::string> out;
  for (std::string& w : words_of(question))
    if (w.size() >= 3 && !kFunctionWords.contains(w)) out.insert(std::move(w));
  return out;
}

Odds echo_odds(const Shared& g) {
  OddsTally tally;
  for (int r = 1; r <= std::min<int>(g.question_count, 1000); ++r) {
    const QuestionRecord& q = g.questions[r];
    const Kind kind = kind_of(q);
    const int options = answer_count(q);
    const int keys = static_cast<int>(flagged(q).size());
    // With no key, or with every option a key, the echoing option's outcome is fixed, so such
    // records tell nothing.
    if ((kind != Kind::single && kind != Kind::multi) || options < 2 || keys == 0 ||
        keys >= options)
      continue;
    const std::set<std::string> subject = content_words(q.Question);
    int echoing = 0, slot = 0;
    for (int i = 1; i <= options; ++i) {
      // Words are compared whole, so "ports" in an option does not match "port" in the question.
      const std::vector<std::string> words = words_of(q.Answer[i]);
      if (std::any_of(words.begin(), words.end(),
                      [&subject](const std::string& w) { return subject.contains(w); })) {
        ++echoing;
        slot = i;
      }
    }
    // With no echoing option, or two or more, there is no single option a learner would pick.
    if (echoing != 1) continue;
    // With one key among four options, blind is 0.25 and blind * (1 - blind) is 0.1875, the
    // variance of a yes/no outcome with that chance.
    const double blind = static_cast<double>(keys) / options;
    tally.add(q.Correct[slot] != 0 ? 1 : 0, blind, blind * (1 - blind));
  }
  return tally.odds();
}

}  // namespace pv::bankcheck
