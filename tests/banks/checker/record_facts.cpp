// One record's stated facts against the loaded record: its shape, its texts, their
// lengths, and the records it equals in part.
#include <cctype>
#include <map>
#include <set>

#include "banks/checker/checker.hpp"
#include "banks/checker/forms.hpp"

namespace pv::bankcheck {

namespace {

// Lowers each byte through an unsigned char so that bytes above 127 never reach std::tolower as
// negative values. The spelling check uses it to group answers that differ only in case.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Builds the upper-case form that the spelling check expects beside the capitalised and lower-case
// forms.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Fails and returns before any of the four groups reads the record when the number is not loaded.
// Each group then checks only the facts the table states.
void Checker::fact(const RecordFact& f) {
  const std::string w = "record " + text(f.record);
  if (!valid_record(f.record)) return fail(w, "is not loaded");
  const QuestionRecord& q = rec(f.record);
  fact_counts(q, f, w);
  fact_texts(q, f, w);
  fact_lengths(q, f, w);
  fact_same_as_others(q, f, w);
}

// Its kind and what it counts: answers, flags, pages, lines, checks.
void Checker::fact_counts(const QuestionRecord& q, const RecordFact& f, const std::string& w) {
  if (f.kind && kind_of(q) != *f.kind)
    fail(w, std::string("is ") + kind_name(kind_of(q)) + ", table says " + kind_name(*f.kind));
  if (f.answers) expect(w, "answers", answer_count(q), *f.answers);
  if (f.correct) expect(w, "correct answers", flagged(q), *f.correct);
  if (f.flags) expect(w, "correct flags", static_cast<int>(flagged(q).size()), *f.flags);
  // Only emptiness is compared here, as "set" or "empty", never the text of the explanation.
  if (f.explanation)
    expect(w, "explanation", std::string(q.Explanation.empty() ? "empty" : "set"),
           std::string(*f.explanation ? "set" : "empty"));
  // A record without a page reads as -1, so any stated page number fails against it.
  if (f.page) expect(w, "reference page", page_of(q).value_or(-1), *f.page);
  if (f.blank_after_hashes)
    expect(w, "blank after \"##\"",
           std::string(properties::blank_after_hashes.holds(q) ? "yes" : "no"),
           std::string(*f.blank_after_hashes ? "yes" : "no"));
  if (f.category) expect(w, "category", int{q.Category}, *f.category);
  // A missing measure counts as 0 clue lines but as -1 command checks. A stated 0 therefore
  // matches an absent clue measure but never absent command checks.
  if (f.clue_lines) expect(w, "clue lines", measures::clue_lines.of(q).value_or(0), *f.clue_lines);
  if (f.command_checks)
    expect(w, "command checks", measures::command_checks.of(q).value_or(-1), *f.command_checks);
  if (f.explanation_lines)
    expect(w, "explanation lines", measures::explanation_lines.of(q).value_or(0),
           *f.explanation_lines);
}

// Its texts as written: answers, clue, files, spellings and forms of the replies.
void Checker::fact_texts(const QuestionRecord& q, const RecordFact& f, const std::string& w) {
  if (f.answer1) expect(w, "Answer(1)", q.Answer[1], *f.answer1);
  if (f.lab) expect(w, "ExhibitFile(2)", q.ExhibitFile[2], *f.lab);
  // Runs once when either spelling fact is stated; the helper checks each of the two on its own.
  if (f.spellings || f.capitalised_lower_upper) spellings(q, f, w);
  // Compares all six slots, so a stated list shorter than six requires the rest to be empty. For
  // example, four texts require Answer(5) and Answer(6) to be empty.
  if (f.answer_texts)
    for (int i = 1; i <= 6; ++i) {
      const size_t slot = static_cast<size_t>(i - 1);
      expect(w, "Answer(" + text(i) + ")", q.Answer[i],
             slot < f.answer_texts->size() ? (*f.answer_texts)[slot] : std::string());
    }
  if (f.forms) forms(q, *f.forms, w);
  if (f.clue) expect(w, "Clue", q.Clue, *f.clue);
  if (f.exhibit) expect(w, "ExhibitFile(1)", q.ExhibitFile[1], *f.exhibit);
  if (f.picture) expect(w, "DiagramFile(1)", q.DiagramFile[1], *f.picture);
}

// The lengths of its texts, in characters.
void Checker::fact_lengths(const QuestionRecord& q, const RecordFact& f, const std::string& w) {
  if (f.explanation_length)
    expect(w, "explanation length", chars(q.Explanation), *f.explanation_length);
  if (f.question_length) expect(w, "question length", chars(q.Question), *f.question_length);
  // Every filled answer must have the same stated length; slots past the answer count are not
  // read.
  if (f.answer_length)
    for (int i = 1; i <= answer_count(q); ++i)
      expect(w, "length of answer " + text(i), chars(q.Answer[i]), *f.answer_length);
  if (f.clue_length) expect(w, "clue length", chars(q.Clue), *f.clue_length);
}

// The texts it shares with another record, or must not.
void Checker::fact_same_as_others(const QuestionRecord& q, const RecordFact& f,
                                  const std::string& w) {
  // Passes only when the question is equal and the explanation differs, so a record that copies
  // the other's explanation as well fails.
  if (f.same_question_as) {
    const int o = *f.same_question_as;
    if (!valid_record(o))
      fail(w, "record " + text(o) + " is not loaded");
    else if (q.Question != rec(o).Question)
      fail(w, "question differs from the question of record " + text(o));
    else if (q.Explanation == rec(o).Explanation)
      fail(w, "explanation is the explanation of record " + text(o));
  }
  if (f.same_reference_as) {
    const int o = *f.same_reference_as;
    if (!valid_record(o))
      fail(w, "record " + text(o) + " is not loaded");
    else if (q.Reference != rec(o).Reference)
      fail(w, "reference differs from the reference of record " + text(o));
  }
  if (f.same_explanation_as)
    same_as(w, *f.same_explanation_as, "explanation",
            [&](int o) { return q.Explanation == rec(o).Explanation; });
  if (f.same_answers_as)
    same_as(w, *f.same_answers_as, "answers", [&](int o) {
      for (int i = 1; i <= 6; ++i)
        if (q.Answer[i] != rec(o).Answer[i]) return false;
      return true;
    });
}

// Reports a record that is not loaded before calling the predicate, so the predicate never reads
// that record.
template <class Same>
void Checker::same_as(const std::string& w, int other, const char* what, Same same) {
  if (!valid_record(other)) return fail(w, "record " + text(other) + " is not loaded");
  if (!same(other)) fail(w, std::string(what) + " differ from those of record " + text(other));
}

void Checker::forms(const QuestionRecord& q, const std::vector<Form>& forms, const std::string& w) {
  expect(w, "answers", answer_count(q), static_cast<int>(forms.size()));
  std::set<std::string> numbers;
  // Capped at six answer slots and at the number of forms; a mismatch between the two counts is
  // already reported above.
  for (size_t i = 0; i < forms.size() && i < 6; ++i) {
    const std::string& a = q.Answer[i + 1];
    if (!has_form(a, forms[i]))
      fail(w, "answer " + text(static_cast<int>(i + 1)) + " \"" + a + "\" is not " +
                  form_name(forms[i]));
    // Commas are removed so that grouped and plain numerals name one number. For example, "1,000"
    // and "1000" leave one entry and pass, while "1,000" and "100" leave two and fail.
    if (forms[i] == Form::numeral || forms[i] == Form::grouped_numeral) {
      std::string digits = a;
      std::erase(digits, ',');
      numbers.insert(digits);
    }
  }
  if (numbers.size() > 1) fail(w, "its numerals name different numbers");
}

void Checker::spellings(const QuestionRecord& q, const RecordFact& f, const std::string& w) {
  // Maps each lower-cased spelling to the set of ways it is written, skipping empty slots.
  std::map<std::string, std::set<std::string>> by_spelling;
  for (int i = 1; i <= 6; ++i)
    if (!q.Answer[i].empty()) by_spelling[lower(q.Answer[i])].insert(q.Answer[i]);
  if (f.spellings) expect(w, "spellings", static_cast<int>(by_spelling.size()), *f.spellings);
  if (f.capitalised_lower_upper && *f.capitalised_lower_upper)
    for (const auto& [low, written] : by_spelling) {
      std::string capitalised = low;
      capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
      const std::set<std::string> expected = {capitalised, low, upper(low)};
      // The count catches repeats that the sets hide. For example, "yes", "Yes", "YES" written
      // twice gives one spelling with the right set, but 6 answers is not 3 × 1, so the check
      // fails.
      if (written != expected || answer_count(q) != 3 * static_cast<int>(by_spelling.size()))
        fail(w,
             "\"" + low + "\" is not written exactly capitalised, in lower case and in upper case");
    }
}

}  // namespace pv::bankcheck
