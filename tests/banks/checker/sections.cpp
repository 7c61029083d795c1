// A section's figures against the loaded records first..last: kinds, measures, category
// runs, references, shared texts and the forms of references and checks.
#include <algorithm>
#include <map>
#include <set>

#include "banks/checker/checker.hpp"
#include "banks/checker/forms.hpp"

namespace pv::bankcheck {

// Both ends must be loaded records before any check runs, because several helpers below
// (record_forms, references, shared, explanation_sharing, answer_lengths) read rec(r) for each r
// of first..last with no valid_record test of their own.
void Checker::section(const Section& s) {
  const std::string where = "records " + text(s.first) + "-" + text(s.last);
  if (!valid_record(s.first) || !valid_record(s.last))
    return fail(where, "lie outside the loaded records 1-" + text(g_.question_count));

  kinds(s, where);
  // A Count compares only how many records of the kind hold the property; an Exactly below
  // compares the record numbers themselves, so a table can pin which records they are.
  for (const Count& c : s.counts)
    expect(where + ", " + kind_name(c.kind), std::string("records ") + c.property.text,
           static_cast<int>(selected(s, c.kind, c.property).size()), c.records);
  for (const Exactly& e : s.exactly)
    expect(where + ", " + kind_name(e.kind), std::string("records ") + e.property.text,
           selected(s, e.kind, e.property), e.records);
  measured(s, where);
  for (const std::vector<int>& group : s.one_check_key) one_check_key(group);
  // The found code points come back ascending, so the table's points are compared in their own
  // iteration order.
  if (s.characters_beyond_ascii)
    expect(where, "characters beyond ASCII", characters_beyond_ascii(s),
           std::vector<int>(s.characters_beyond_ascii->begin(), s.characters_beyond_ascii->end()));
  value_sets(s, where);
  if (s.explanation_sharing) explanation_sharing(s, *s.explanation_sharing, where);
  if (!s.check_keys.empty() || !s.setting_values.empty()) check_forms(s, where);
  // The total weighs each measured value by its number of records, e.g. a distribution {2: 3, 4:
  // 1} gives 2*3 + 4*1 = 10.
  for (const Sum& sum : s.sums) {
    int total = 0;
    for (const auto& [v, n] : distribution(s, sum.kind, sum.measure)) total += v * n;
    expect(where + ", " + kind_name(sum.kind), std::string("total ") + sum.measure.text, total,
           sum.total);
  }

  runs(s, where);
  category_kinds(s, where);
  if (s.page_drops)
    expect(where, "records with a page below an earlier one of their category", page_drops(s),
           *s.page_drops);
  answer_lengths(s, where);
  if (s.reference_sharing) reference_sharing(s, *s.reference_sharing, where);
  references(s, where);
  if (s.shared_questions)
    shared(s, where, "question", &QuestionRecord::Question, *s.shared_questions);
  if (s.shared_explanations)
    shared(s, where, "explanation", &QuestionRecord::Explanation, *s.shared_explanations);
  record_forms(s);
}

// Walks first..last inclusive, so the numbers come out ascending; unloaded records are skipped
// rather than failed.
std::vector<int> Checker::selected(const Section& s, Kind k, Property p) const {
  std::vector<int> out;
  for (int r = s.first; r <= s.last; ++r)
    if (valid_record(r) && of_kind(rec(r), k) && p.holds(rec(r))) out.push_back(r);
  return out;
}

// Counts records per measured value; a first or last of 0 falls back to the section's own end,
// answers keeps only records with exactly that many answers, and a record whose measure yields no
// value is left out.
Dist Checker::distribution(const Section& s, Kind k, Measure m, int first, int last,
                           std::optional<int> answers) const {
  Dist d;
  for (int r = first ? first : s.first; r <= (last ? last : s.last); ++r)
    if (valid_record(r) && of_kind(rec(r), k) && (!answers || answer_count(rec(r)) == *answers))
      if (const auto v = m.of(rec(r))) ++d[*v];
  return d;
}

// Gathers every record of the kind whose value lies outside lowest..highest, both ends inclusive,
// and fails once with the whole list; records without a value never count as outside.
void Checker::within(const Section& s, const Bounds& b, const std::string& where) {
  std::vector<int> outside;
  for (int r = s.first; r <= s.last; ++r)
    if (valid_record(r) && of_kind(rec(r), b.kind))
      if (const auto v = b.measure.of(rec(r)); v && (*v < b.lowest || *v > b.highest))
        outside.push_back(r);
  if (!outside.empty())
    fail(where, "records with the " + std::string(b.measure.text) + " outside " + text(b.lowest) +
                    "-" + text(b.highest) + " are " + list_text(outside));
}

// Runs only when the table has kind rows; each of the five kinds is still counted, and a kind the
// table leaves out must have 0 records, so a stray kind fails.
void Checker::kinds(const Section& s, const std::string& where) {
  if (!s.kinds.empty())
    for (Kind k : {Kind::single, Kind::multi, Kind::fill, Kind::dnd, Kind::sim}) {
      const auto row = std::find_if(s.kinds.begin(), s.kinds.end(),
                                    [k](const KindRow& r) { return r.kind == k; });
      const std::string w = where + ", " + kind_name(k);
      const int n = static_cast<int>(selected(s, k, properties::always).size());
      expect(w, "number of records", n, row == s.kinds.end() ? 0 : row->records);
      if (row == s.kinds.end()) continue;
      // Answer and flag distributions are compared only where the row gives them.
      if (!row->answers.empty())
        expect(w, "answers per record", distribution(s, k, measures::answers), row->answers);
      if (!row->flags.empty())
        expect(w, "correct flags per record", distribution(s, k, measures::flags), row->flags);
    }
}

void Checker::measured(const Section& s, const std::string& where) {
  for (const Distribution& d : s.distributions) {
    Dist actual = distribution(s, d.kind, d.measure, 0, 0, d.answers);
    // For a partial table only the values it lists are compared, e.g. a table {3: 5} passes
    // against actual counts {3: 5, 4: 2}.
    if (!d.complete)
      std::erase_if(actual, [&d](const auto& kv) { return !d.values.contains(kv.first); });
    Dist expected = d.values;
    if (!d.complete)  // a value the table lists with 0 records does not show up at all
      std::erase_if(expected, [](const auto& kv) { return kv.second == 0; });
    const std::string with = d.answers ? ", with " + text(*d.answers) + " answers" : std::string();
    expect(where + ", " + kind_name(d.kind) + with, std::string("records by ") + d.measure.text,
           actual, expected);
  }
  // A bound either requires each record to lie in the range (within) or requires the observed
  // lowest and highest values to equal the table's; with no measured record neither can be judged,
  // so that fails.
  for (const Bounds& b : s.bounds) {
    const Dist d = distribution(s, b.kind, b.measure);
    const std::string w = where + ", " + kind_name(b.kind);
    if (d.empty()) {
      fail(w, std::string("no record to measure the ") + b.measure.text);
      continue;
    }
    if (b.within) {
      within(s, b, w);
      continue;
    }
    // Dist is ordered by value, so its first key is the lowest and its last the highest.
    expect(w, std::string("lowest ") + b.measure.text, d.begin()->first, b.lowest);
    expect(w, std::string("highest ") + b.measure.text, d.rbegin()->first, b.highest);
  }
  // Looser than bounds: only the observed extremes must fall inside the range, and a kind with no
  // measured record passes silently.
  for (const Bounds& b : s.within) {
    const Dist d = distribution(s, b.kind, b.measure);
    if (!d.empty() && (d.begin()->first < b.lowest || d.rbegin()->first > b.highest))
      fail(where + ", " + kind_name(b.kind), std::string(b.measure.text) + " runs from " +
                                                 text(d.begin()->first) + " to " +
                                                 text(d.rbegin()->first) + ", table says within " +
                                                 text(b.lowest) + " to " + text(b.highest));
  }
}

void Checker::record_forms(const Section& s) {
  for (int r = s.first; r <= s.last; ++r) {
    const QuestionRecord& q = rec(r);
    const std::string w = "record " + text(r);
    const auto page = page_of(q);
    // The forms below hinge on where the first "##" sits: page_only wants it to end the reference,
    // so "12##" passes and "12##Intro" fails, while page_and_title wants at least one character
    // after it.
    const size_t hashes = q.Reference.find("##");
    if (s.references == ReferenceForm::page_and_title &&
        (!page || hashes + 2 >= q.Reference.size()))
      fail(w, "reference \"" + q.Reference + "\" is not page, \"##\" and a section title");
    if (s.references == ReferenceForm::page_only && (!page || hashes + 2 != q.Reference.size()))
      fail(w, "reference \"" + q.Reference + "\" is not a page and \"##\" alone");
    if (s.references == ReferenceForm::page_only_or_empty && !q.Reference.empty() &&
        (!page || hashes + 2 != q.Reference.size()))
      fail(w, "reference \"" + q.Reference + "\" is neither empty nor a page and \"##\" alone");
    // When the section names a lab, sim records must carry it in ExhibitFile(2) and every other
    // record must leave that slot empty.
    if (s.lab) {
      const std::string expected = kind_of(q) == Kind::sim ? *s.lab : "";
      expect(w, "ExhibitFile(2)", q.ExhibitFile[2], expected);
    }
  }
}

void Checker::explanation_sharing(const Section& s, const SharedTexts& expected,
                                  const std::string& where) {
  // Counts records per non-empty explanation; only texts held by two or more records count as
  // shared.
  std::map<std::string, int> holders;
  for (int r = s.first; r <= s.last; ++r)
    if (!rec(r).Explanation.empty()) ++holders[rec(r).Explanation];
  SharedTexts actual{.smallest = 0, .largest = 0};
  for (const auto& [explanation, n] : holders) {
    if (n < 2) continue;
    ++actual.texts;
    actual.records += n;
    // The first shared group seeds smallest, e.g. groups of 2 and 5 give texts 2, records 7,
    // smallest 2 and largest 5; with no shared text all four stay 0.
    actual.smallest = actual.texts == 1 ? n : std::min(actual.smallest, n);
    actual.largest = std::max(actual.largest, n);
  }
  expect(where, "explanations shared by several records", actual.texts, expected.texts);
  expect(where, "records sharing an explanation", actual.records, expected.records);
  expect(where, "smallest group sharing an explanation", actual.smallest, expected.smallest);
  expect(where, "largest group sharing an explanation", actual.largest, expected.largest);
}

// Only sim records are read; a check whose key has the command form adds no value form, so the two
// tallies can differ in total, and both are compared as text through forms_text.
void Checker::check_forms(const Section& s, const std::string& where) {
  std::map<CheckKey, int> keys;
  std::map<CheckValue, int> values;
  for (int r = s.first; r <= s.last; ++r)
    if (kind_of(rec(r)) == Kind::sim)
      for (const auto& [key, value] : checks_of(rec(r))) {
        const CheckKey form = key_form(key, value);
        ++keys[form];
        if (form != CheckKey::command) ++values[value_form(value)];
      }
  if (!s.check_keys.empty())
    expect(where, "checks by the form of their key", forms_text(keys), forms_text(s.check_keys));
  if (!s.setting_values.empty())
    expect(where, "setting checks by the form of their value", forms_text(values),
           forms_text(s.setting_values));
}

// The group must use one key across all its checks and no value twice; a value seen earlier in the
// group, in this record or an earlier one, fails, and an unloaded record ends the whole group's
// check.
void Checker::one_check_key(const std::vector<int>& group) {
  std::set<std::string> keys, values;
  for (int r : group) {
    if (!valid_record(r)) return fail("record " + text(r), "is not loaded");
    for (const auto& [key, value] : checks_of(rec(r))) {
      keys.insert(key);
      if (!values.insert(value).second)
        fail("record " + text(r), "checks the value \"" + value + "\" of another record");
    }
  }
  if (keys.size() != 1)
    fail("records " + list_text(group),
         "check " + text(static_cast<int>(keys.size())) + " keys, table says one");
}

// Decodes UTF-8 in each record's texts plus its Clue: bytes below 0x80 and continuation bytes are
// skipped, and each lead byte starts a code point.
std::vector<int> Checker::characters_beyond_ascii(const Section& s) const {
  std::set<int> found;
  for (int r = s.first; r <= s.last; ++r) {
    std::vector<std::string_view> texts = texts_of(rec(r));
    texts.push_back(rec(r).Clue);
    for (std::string_view t : texts)
      for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80 || (c & 0xC0) == 0x80) continue;
        // The lead byte says how many continuation bytes follow and 0x3F >> extra keeps its
        // payload bits, e.g. C3 A9: extra 1, 0xC3 & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) =
        // 0xE9.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        int point = c & (0x3F >> extra);
        // A sequence cut off by the end of the text keeps only the bytes present.
        for (int k = 1; k <= extra && i + k < t.size(); ++k)
          point = (point << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        found.insert(point);
      }
  }
  return {found.begin(), found.end()};
}

std::vector<int> Checker::page_drops(const Section& s) const {
  std::vector<int> out;
  // A category's first record with a page only sets its baseline; e.g. pages 5, 7, 6 in one
  // category flag the third record, and the highest stays 7.
  std::map<int, int> highest;  // category -> highest page so far
  for (int r = s.first; r <= s.last; ++r) {
    const auto page = valid_record(r) ? page_of(rec(r)) : std::nullopt;
    if (!page) continue;
    const auto [at, first] = highest.try_emplace(rec(r).Category, *page);
    if (first) continue;
    if (*page < at->second) out.push_back(r);
    at->second = std::max(at->second, *page);
  }
  return out;
}

void Checker::references(const Section& s, const std::string& where) {
  // Groups records per non-empty reference; a reference is a key of the map, so users.size() is
  // the number of different references.
  std::map<std::string, std::vector<int>> users;
  for (int r = s.first; r <= s.last; ++r)
    if (!rec(r).Reference.empty()) users[rec(r).Reference].push_back(r);
  if (s.distinct_references)
    expect(where, "different references", static_cast<int>(users.size()), *s.distinct_references);
  if (!s.references_across_categories) return;
  std::vector<int> across;
  for (const auto& [reference, group] : users)
    if (!one_category(group)) across.insert(across.end(), group.begin(), group.end());
  std::sort(across.begin(), across.end());
  expect(where, "records sharing a reference with another category", across,
         *s.references_across_categories);
}

void Checker::answer_lengths(const Section& s, const std::string& where) {
  if (s.shortest_answer) {
    std::optional<int> shortest;
    for (int r = s.first; r <= s.last; ++r)
      for (int i = 1; i <= answer_count(rec(r)); ++i)
        shortest = std::min(shortest.value_or(chars(rec(r).Answer[i])), chars(rec(r).Answer[i]));
    expect(where, "shortest answer", shortest.value_or(0), *s.shortest_answer);
  }
  if (!s.answer_lengths) return;
  std::optional<int> shortest, longest;
  for (int r = s.first; r <= s.last; ++r)
    for (int i = 1; i <= answer_count(rec(r)); ++i) {
      const int n = chars(rec(r).Answer[i]);
      shortest = std::min(shortest.value_or(n), n);
      longest = std::max(longest.value_or(n), n);
    }
  expect(where, "shortest answer", shortest.value_or(0), s.answer_lengths->shortest);
  expect(where, "longest answer", longest.value_or(0), s.answer_lengths->longest);
}

void Checker::reference_sharing(const Section& s, const ReferenceSharing& sharing,
                                const std::string& where) {
  std::map<std::string, std::vector<int>> citing;
  for (int r = s.first; r <= s.last; ++r)
    if (!rec(r).Reference.empty()) citing[rec(r).Reference].push_back(r);
  // by_size maps a group size to the number of references cited that often, e.g. references cited
  // by 1, 1 and 2 records give {1: 2, 2: 1}.
  Dist by_size;
  for (const auto& [reference, group] : citing) {
    ++by_size[static_cast<int>(group.size())];
    // Each mixed group fails on its own, naming its records.
    if (sharing.within_one_category && !one_category(group))
      fail("records " + list_text(group), "share one reference across categories");
  }
  if (!sharing.records_per_reference.empty())
    expect(where, "references by the records citing each", by_size, sharing.records_per_reference);
}

void Checker::value_sets(const Section& s, const std::string& where) {
  for (const ValueSet& v : s.value_sets) {
    std::vector<int> occurring;
    // The distinct occurring values come out ascending, and must equal the table's values exactly,
    // order included.
    for (const auto& [value, n] : distribution(s, v.kind, v.measure)) occurring.push_back(value);
    expect(where + ", " + kind_name(v.kind), std::string("values of the ") + v.measure.text,
           occurring, std::vector<int>(v.values.begin(), v.values.end()));
  }
}

void Checker::runs(const Section& s, const std::string& where) {
  if (s.runs.empty()) return;
  // The run lengths must add up to the section's size, so records left out of every run show up as
  // a shortfall.
  int covered = 0;
  for (const CategoryRun& run : s.runs) {
    covered += run.last - run.first + 1;
    run_of_category(s, run, where + ", category " + text(run.category));
  }
  expect(where, "records covered by the category runs", covered, s.last - s.first + 1);
}

void Checker::run_of_category(const Section& s, const CategoryRun& run, const std::string& w) {
  // run.count is checked twice, as the run's length and as the category's records in the whole
  // section, so a category must sit in one unbroken run.
  expect(w, "run length", run.last - run.first + 1, run.count);
  bool in_run = true;
  // One record outside the category fails the run once, not per record.
  for (int r = run.first; r <= run.last; ++r)
    if (!valid_record(r) || rec(r).Category != run.category) in_run = false;
  if (!in_run)
    fail(w, "records " + text(run.first) + "-" + text(run.last) + " are not all in the category");
  int total = 0;
  for (int r = s.first; r <= s.last; ++r)
    if (rec(r).Category == run.category) ++total;
  expect(w, "records in the category", total, run.count);
  // A section holding only the run's ends, so selected can count over the run alone.
  Section one{.first = run.first, .last = run.last};
  expect(w, "multiple-answer records",
         static_cast<int>(selected(one, Kind::multi, properties::always).size()), run.multi);
  expect(w, "records with 5 or 6 answers",
         static_cast<int>(selected(one, Kind::any, properties::five_or_six_answers).size()),
         run.five_or_six);
  expect(w, "records with an explanation",
         static_cast<int>(selected(one, Kind::any, properties::has_explanation).size()),
         run.with_explanation);
  // Pages exclude the records the run lists as off_range.
  Dist pages;
  for (int r = run.first; r <= run.last; ++r)
    if (valid_record(r) &&
        std::find(run.off_range.begin(), run.off_range.end(), r) == run.off_range.end())
      if (const auto page = page_of(rec(r))) ++pages[*page];
  if (pages.empty()) {
    fail(w, "no reference pages");
  } else {
    expect(w, "lowest page", pages.begin()->first, run.page_lowest);
    expect(w, "highest page", pages.rbegin()->first, run.page_highest);
  }
  if (run.blank_after_hashes)
    expect(w, "references with a blank after \"##\"",
           static_cast<int>(selected(one, Kind::any, properties::blank_after_hashes).size()),
           *run.blank_after_hashes);
}

void Checker::category_kinds(const Section& s, const std::string& where) {
  if (s.category_kinds.empty()) return;
  int covered = 0;
  // Each row counts its category over the whole section, not a run, and compares only the kind
  // columns it fills; covered adds the rows' records so records of unlisted categories surface at
  // the end.
  for (const CategoryKinds& row : s.category_kinds) {
    const std::string w = where + ", category " + text(row.category);
    covered += row.records;
    std::map<Kind, int> by_kind;
    int total = 0;
    for (int r = s.first; r <= s.last; ++r)
      if (rec(r).Category == row.category) {
        ++total;
        ++by_kind[kind_of(rec(r))];
      }
    expect(w, "records", total, row.records);
    const std::pair<Kind, std::optional<int>> columns[] = {{Kind::single, row.single},
                                                           {Kind::multi, row.multi},
                                                           {Kind::fill, row.fill},
                                                           {Kind::dnd, row.dnd},
                                                           {Kind::sim, row.sim}};
    for (const auto& [k, expected] : columns)
      if (expected) expect(w, std::string(kind_name(k)) + " records", by_kind[k], *expected);
    if (row.page_lowest || row.page_highest) category_pages(s, row, w);
  }
  expect(where, "records in the categories of the table", covered, s.last - s.first + 1);
}

// Like a run's pages, but over the category anywhere in the section, with each bound compared only
// when the row gives it.
void Checker::category_pages(const Section& s, const CategoryKinds& row, const std::string& w) {
  Dist pages;
  for (int r = s.first; r <= s.last; ++r)
    if (rec(r).Category == row.category &&
        std::find(row.off_range.begin(), row.off_range.end(), r) == row.off_range.end())
      if (const auto page = page_of(rec(r))) ++pages[*page];
  if (pages.empty()) return fail(w, "no reference pages");
  if (row.page_lowest) expect(w, "lowest page", pages.begin()->first, *row.page_lowest);
  if (row.page_highest) expect(w, "highest page", pages.rbegin()->first, *row.page_highest);
}

void Checker::shared(const Section& s, const std::string& where, const std::string& what,
                     std::string QuestionRecord::*field,
                     const std::vector<std::vector<int>>& groups) {
  std::map<std::string, std::vector<int>> by_text;
  // Groups records by the exact text of the chosen field, empty text included, so records that all
  // leave the field empty form a group too.
  for (int r = s.first; r <= s.last; ++r) by_text[rec(r).*field].push_back(r);
  std::vector<std::vector<int>> actual;
  for (const auto& [text, records] : by_text)
    if (records.size() > 1) actual.push_back(records);
  std::vector<std::vector<int>> expected = groups;
  // Sorting both lists makes the order of the table's groups irrelevant, though each table group
  // must still list its records ascending to match.
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  if (actual != expected)
    fail(where, "records sharing one " + what + " are " + groups_text(actual) + ", table says " +
                    groups_text(expected));
}

// Groups are joined by a blank; an empty list reads "none".
std::string Checker::groups_text(const std::vector<std::vector<int>>& groups) {
  std::string out;
  for (const std::vector<int>& g : groups) out += (out.empty() ? "" : " ") + list_text(g);
  return out.empty() ? "none" : out;
}

}  // namespace pv::bankcheck
