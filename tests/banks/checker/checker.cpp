// The check of a loaded bank against its figure table, and the figures of the bank as a
// whole: its identity, its categories, the runs of records equal to another module's, the
// explanations it shares.
#include <algorithm>
#include <cstdio>
#include <map>

#include "banks/checker/checker.hpp"
#include "banks/checker/tells.hpp"
#include "banks/checker/testing.hpp"
#include "banks/registry.hpp"

namespace pv::bankcheck {

// Runs the checks in a fixed order: identity, categories, sections, record facts, equal runs and
// shared explanations, then the failures from tell_failures. Every check appends to failures_
// rather than stopping, and the list is moved out at the end, so one Checker serves one check, as
// check_figures uses it.
std::vector<std::string> Checker::run(const std::string& feedback_before) {
  identity(feedback_before);
  categories();
  for (const Section& s : f_.sections) section(s);
  for (const RecordFact& r : f_.records) fact(r);
  for (const EqualRun& e : f_.equal) equal(e);
  if (f_.shared_explanations) shared_explanations(*f_.shared_explanations);
  for (const auto& [where, what] : tell_failures(g_)) fail(where, what);
  return std::move(failures_);
}

// Joins the numbers with commas, so {3, 7} gives "3,7", and an empty list gives "none".
std::string Checker::list_text(const std::vector<int>& v) {
  std::string out;
  for (int n : v) out += (out.empty() ? "" : ",") + text(n);
  return out.empty() ? "none" : out;
}

// Writes each value and its count, for example "{1:4 2:3}" for four 1s and three 2s.
std::string Checker::show(const Dist& d) {
  std::string out;
  for (const auto& [value, n] : d) out += (out.empty() ? "" : " ") + text(value) + ":" + text(n);
  return "{" + out + "}";
}

// The expected feedback address is either the sales address or the value the table held before the
// load, depending on whether the figures say the module stores it. Both counts are widened to int
// so they compare against the table's int figures.
void Checker::identity(const std::string& feedback_before) {
  expect("identity", "test_description", g_.test_description, f_.description);
  expect("identity", "product_title", g_.product_title, f_.title);
  expect("identity", "test_title", g_.test_title, f_.title);
  expect("identity", "product_version", g_.product_version, f_.version);
  expect("identity", "feedback_address", g_.feedback_address,
         f_.stores_feedback_address ? std::string(kSalesAddress) : feedback_before);
  expect("bank", "question_count", int{g_.question_count}, f_.question_count);
  expect("bank", "category_count", int{g_.category_count}, f_.category_count);
  expect("bank", "categories_enabled", int{g_.categories_enabled}, int{vbTrue});
}

void Checker::categories() {
  chapter_names();
  named_categories();
  longest_names();
  for (const SameNames& same : f_.categories.same_as) same_names(same);
}

// "Chapter <n> <title>" for the chapters, and the lengths of their names.
void Checker::chapter_names() {
  const CategoryFigures& c = f_.categories;
  std::optional<int> shortest, longest;
  for (int i = 1; i <= c.chapters; ++i) {
    const std::string& name = g_.category_names[i];
    const std::string prefix = "Chapter " + text(i) + " ";
    // rfind at 0 tests the prefix. A name that is only the prefix has no title, so for chapter 3
    // "Chapter 3 " fails and "Chapter 3 Loads" passes.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size())
      fail("category " + text(i), "name \"" + name + "\" is not \"" + prefix + "<title>\"");
    const int n = chars(name);
    // value_or lets the first name seed both the shortest and the longest length.
    shortest = std::min(shortest.value_or(n), n);
    longest = std::max(longest.value_or(n), n);
  }
  // With no chapters the measured length counts as 0.
  if (c.shortest) expect("categories", "shortest chapter name", shortest.value_or(0), *c.shortest);
  if (c.longest) expect("categories", "longest chapter name", longest.value_or(0), *c.longest);
  for (const NameLengths& l : c.lengths) name_lengths(l);
}

// A name of its own for each category after the chapters, the names the table gives, and
// none after the last category.
void Checker::named_categories() {
  const CategoryFigures& c = f_.categories;
  for (int i = c.chapters + 1; i <= f_.category_count; ++i) {
    const std::string& name = g_.category_names[i];
    if (name.empty() || name.rfind("Chapter ", 0) == 0)
      fail("category " + text(i), "is not a named category of its own: \"" + name + "\"");
  }
  // Names after the last category, up to index 150, must all be empty.
  for (int i = f_.category_count + 1; i <= 150; ++i)
    if (!g_.category_names[i].empty()) fail("category " + text(i), "is not empty");
  for (const auto& [i, name] : c.names)
    expect("category " + text(i), "name", g_.category_names[std::clamp(i, 0, 150)], name);
}

// No name longer than the table's bound, and the names that reach it.
void Checker::longest_names() {
  const CategoryFigures& c = f_.categories;
  if (!c.at_most) return;
  for (int i = 1; i <= f_.category_count; ++i)
    if (chars(g_.category_names[i]) > *c.at_most)
      fail("category " + text(i), "name is longer than " + text(*c.at_most) + " characters");
  // The list of names reaching the bound is compared only when the table gives one.
  if (!c.at_most_reached_by) return;
  std::vector<int> reached;
  for (int i = 1; i <= f_.category_count; ++i)
    if (chars(g_.category_names[i]) == *c.at_most) reached.push_back(i);
  expect("categories", "names of " + text(*c.at_most) + " characters", reached,
         *c.at_most_reached_by);
}

// The names taken from another module, as they stand there or mapped from its numbers; a
// category mapped from 0 has a name of its own, none of the other module's.
void Checker::same_names(const SameNames& same) {
  const auto other = load_module(same.module);
  if (!other) return fail("categories", "module " + same.module + " is not built in");
  // A non-empty from must hold exactly one source number per name compared.
  if (!same.from.empty() && static_cast<int>(same.from.size()) != same.count)
    return fail("categories", "the table maps " + text(static_cast<int>(same.from.size())) +
                                  " of " + text(same.count) + " names");
  for (int i = 1; i <= same.count; ++i) {
    // With from = {5, 0}, category 1 must equal the other module's name 5, and category 2 must
    // equal none of its non-empty names.
    const int j = same.from.empty() ? i : std::clamp(same.from[i - 1], 0, 150);
    if (j == 0) {
      for (int k = 1; k <= 150; ++k)
        if (!other->category_names[k].empty() && g_.category_names[i] == other->category_names[k])
          fail("category " + text(i), "name \"" + g_.category_names[i] + "\" is " + same.module +
                                          "'s name " + text(k) + ", table says a name of its own");
      continue;
    }
    const std::string as = same.from.empty() ? "" : text(j) + " ";
    expect("category " + text(i), "name (as " + as + "in " + same.module + ")",
           g_.category_names[i], other->category_names[j]);
  }
}

void Checker::name_lengths(const NameLengths& l) {
  std::optional<int> shortest, longest;
  for (int i : l.categories) {
    // An out-of-range index fails the whole group once and skips its length figures.
    if (i < 1 || i > 150) return fail("categories", "category " + text(i) + " is out of range");
    const std::string& name = g_.category_names[i];
    const int n = chars(name);
    shortest = std::min(shortest.value_or(n), n);
    longest = std::max(longest.value_or(n), n);
    // Set for names cut short: the last character must be a letter or digit.
    if (l.cut_inside_word &&
        (name.empty() || !std::isalnum(static_cast<unsigned char>(name.back()))))
      fail("category " + text(i), "name \"" + name + "\" does not end inside a word");
  }
  const std::string w = "categories " + list_text(l.categories);
  expect(w, "shortest name", shortest.value_or(0), l.shortest);
  expect(w, "longest name", longest.value_or(0), l.longest);
}

void Checker::equal(const EqualRun& e) {
  const auto other = load_module(e.module);
  if (!other) return fail("records", "module " + e.module + " is not built in");
  for (int r = e.first; r <= e.last; ++r) {
    // The source record keeps the same offset, so with first 10, source_first 3 and r 12, s is 5.
    const int s = e.source_first + (r - e.first);
    // A record with no counterpart fails on its own, and the rest of the run is still compared.
    if (!valid_record(r) || s > other->question_count) {
      fail("record " + text(r), "has no counterpart in " + e.module);
      continue;
    }
    QuestionRecord expected = other->questions[s];
    // The source record's category is remapped first, then the exceptions are applied, and only
    // then are the fields compared.
    if (const auto to = e.categories.find(expected.Category); to != e.categories.end())
      expected.Category = static_cast<int16_t>(to->second);
    excepted(e, r, expected);
    const std::string diff = bank_field_differences(rec(r), expected);
    if (!diff.empty())
      fail("record " + text(r),
           "differs from record " + text(s) + " of " + e.module + " in " + diff);
  }
}

void Checker::excepted(const EqualRun& e, int r, QuestionRecord& expected) {
  const std::string w = "record " + text(r);
  if (const auto type = e.types.find(r); type != e.types.end()) {
    // An exception that would change nothing is itself reported, so the table lists only real
    // exceptions.
    if (expected.Type == type->second) fail(w, "is typed " + type->second + " in its source too");
    expected.Type = type->second;
  }
  if (e.flags_cleared.contains(r)) {
    if (flagged(expected).empty()) fail(w, "has no correct flags in its source either");
    // Only slots 1 to 6 are cleared, and slot 0 is left as the loads leave it.
    for (int i = 1; i <= 6; ++i) expected.Correct[i] = 0;
  }
}

void Checker::shared_explanations(const SharedExplanations& shared) {
  std::map<std::string, std::vector<int>> by_text;
  // Groups records by their non-empty explanation text, reading no record past 1000.
  for (int r = 1; r <= std::min<int>(g_.question_count, 1000); ++r)
    if (!rec(r).Explanation.empty()) by_text[rec(r).Explanation].push_back(r);
  int largest = 0;
  for (const auto& [explanation, group] : by_text) {
    largest = std::max(largest, static_cast<int>(group.size()));
    // When the figures require it, the records of every group must share one category.
    if (shared.within_one_category && !one_category(group))
      fail("records " + list_text(group), "share one explanation across categories");
  }
  expect("explanations", "largest group of records sharing one", largest, shared.largest);
}

std::vector<std::string> check_figures(const Shared& g, const BankFigures& f,
                                       const std::string& feedback_before) {
  return Checker(g, f).run(feedback_before);
}

std::vector<std::string> validate_module(const BankFigures& f) {
  // A sentinel address set before the load lets identity tell whether the load stored the sales
  // address or left the old one.
  const std::string before = "before-the-load@example.invalid";
  auto g = std::make_unique<Shared>();
  g->feedback_address = before;
  if (!load_into(*g, f.module)) return {f.module + ": not built in"};
  // Prints the bank's tells before the failures are returned.
  std::printf("%s", tells_text(*g, f.module).c_str());
  return check_figures(*g, f, before);
}

}  // namespace pv::bankcheck
