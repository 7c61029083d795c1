// The class that holds a loaded bank against its figure table: one failure line for each
// figure the bank does not hold, naming the record or the figure. Its checks live by what
// they look at: the bank as a whole (checker.cpp), a section of records (sections.cpp), one
// record (record_facts.cpp).
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "banks/checker/figures.hpp"

namespace pv::bankcheck {

class Checker {
 public:
  Checker(const Shared& g, const BankFigures& f) : g_(g), f_(f) {}

  std::vector<std::string> run(const std::string& feedback_before);

 private:
  void fail(const std::string& where, const std::string& what) {
    failures_.push_back(f_.module + ": " + where + ": " + what);
  }
  template <class T>
  void expect(const std::string& where, const std::string& what, const T& actual,
              const T& expected) {
    if (!(actual == expected))
      fail(where, what + " is " + show(actual) + ", table says " + show(expected));
  }
  static std::string text(int n) { return std::to_string(n); }
  static std::string list_text(const std::vector<int>& v);
  static std::string show(int n) { return text(n); }
  static std::string show(const std::string& s) { return "\"" + s + "\""; }
  static std::string show(const Dist& d);
  static std::string show(const std::vector<int>& v) { return list_text(v); }

  bool valid_record(int r) const { return r >= 1 && r <= g_.question_count && r <= 1000; }
  const QuestionRecord& rec(int r) const { return g_.questions[r]; }
  static bool of_kind(const QuestionRecord& q, Kind k) { return k == Kind::any || kind_of(q) == k; }
  // Every record of the group in the category of its first.
  bool one_category(const std::vector<int>& group) const {
    return std::all_of(group.begin(), group.end(),
                       [&](int r) { return rec(r).Category == rec(group.front()).Category; });
  }

  // The bank as a whole (checker.cpp).
  void identity(const std::string& feedback_before);
  void categories();
  void chapter_names();
  void named_categories();
  void longest_names();
  void same_names(const SameNames& same);
  void name_lengths(const NameLengths& l);
  void equal(const EqualRun& e);
  // The documented differences of record r from its source record, applied to that record.
  void excepted(const EqualRun& e, int r, QuestionRecord& expected);
  void shared_explanations(const SharedExplanations& shared);

  // A section's figures (sections.cpp).
  void section(const Section& s);
  std::vector<int> selected(const Section& s, Kind k, Property p) const;
  Dist distribution(const Section& s, Kind k, Measure m, int first = 0, int last = 0,
                    std::optional<int> answers = {}) const;
  void kinds(const Section& s, const std::string& where);
  // The distributions and the bounds of the measures.
  void measured(const Section& s, const std::string& where);
  // Names the records whose measure lies outside the bounds.
  void within(const Section& s, const Bounds& b, const std::string& where);
  // The form of every reference, and the lab of every simulator task.
  void record_forms(const Section& s);
  void explanation_sharing(const Section& s, const SharedTexts& expected, const std::string& where);
  void check_forms(const Section& s, const std::string& where);
  // One key for the whole group, and a value of its own in each record.
  void one_check_key(const std::vector<int>& group);
  // The code points beyond ASCII of every text the section's records hold.
  std::vector<int> characters_beyond_ascii(const Section& s) const;
  std::vector<int> page_drops(const Section& s) const;
  // How many different references there are, and which records share one with another
  // category.
  void references(const Section& s, const std::string& where);
  void answer_lengths(const Section& s, const std::string& where);
  void reference_sharing(const Section& s, const ReferenceSharing& sharing,
                         const std::string& where);
  void value_sets(const Section& s, const std::string& where);
  void runs(const Section& s, const std::string& where);
  void run_of_category(const Section& s, const CategoryRun& run, const std::string& w);
  void category_kinds(const Section& s, const std::string& where);
  void category_pages(const Section& s, const CategoryKinds& row, const std::string& w);
  // The records of the section grouped by one text field: the groups of more than one
  // record must be exactly `groups`.
  void shared(const Section& s, const std::string& where, const std::string& what,
              std::string QuestionRecord::*field, const std::vector<std::vector<int>>& groups);
  static std::string groups_text(const std::vector<std::vector<int>>& groups);

  // One record's stated facts (record_facts.cpp).
  void fact(const RecordFact& f);
  void fact_counts(const QuestionRecord& q, const RecordFact& f, const std::string& w);
  void fact_texts(const QuestionRecord& q, const RecordFact& f, const std::string& w);
  void fact_lengths(const QuestionRecord& q, const RecordFact& f, const std::string& w);
  void fact_same_as_others(const QuestionRecord& q, const RecordFact& f, const std::string& w);
  template <class Same>
  void same_as(const std::string& w, int other, const char* what, Same same);
  void forms(const QuestionRecord& q, const std::vector<Form>& forms, const std::string& w);
  void spellings(const QuestionRecord& q, const RecordFact& f, const std::string& w);

  const Shared& g_;
  const BankFigures& f_;
  std::vector<std::string> failures_;
};

}  // namespace pv::bankcheck
