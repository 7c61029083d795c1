// Grading the question on screen, the live score in the right-hand panel and the count of
// the test's questions per category.
#include <cmath>
#include <optional>

#include "core/fragments.hpp"
#include "exercises/result_file.hpp"
#include "platform/errors.hpp"
#include "platform/filesystem.hpp"
#include "platform/vbtext.hpp"
#include "testrun/exercises.hpp"
#include "testrun/grading.hpp"
#include "testrun/quest.hpp"

namespace pv {
namespace {

constexpr int16_t kRight = 1;
constexpr int16_t kWrong = 99;
constexpr float kSmallestGauge = 20;

// The record of the k-th question of the test; error 9 outside the table.
int record_of(const Shared& g, int k) {
  const int record = (int{g.question_order[k]} - 1) * g.quiz_stride + g.quiz_offset;
  if (!g.questions.in_bounds(record)) raise_error(9);
  return record;
}

// The grade an exercise task keeps when no new result came for it: the one it had when it
// was graded before and shown again by Back. Nothing for a task not graded yet.
std::optional<bool> kept_grade(const QuestionRecord& record, bool new_result) {
  if (new_result || (record.State != 1 && record.State != 2)) return std::nullopt;
  return record.State == 1;
}

// Whether a result came for the task presented with `token`: presenting it removed any
// before, and one naming another token is none.
bool new_result(System& sys, const std::string& token) {
  return sys.files.exists(exercises::result_to_read(sys.files)) &&
         exercises::result_answers(sys.files, token);
}

// A fill-in: the reply, which is also what the learner chose.
bool fill_in_verdict(Shared& g, const QuestionRecord& record, const QuestionRecord& shown) {
  g.chosen_letters[g.current_record] = record.Reply;
  return fill_in_matches(record.Reply, shown);
}

// Marked choices: every correct one marked and no other; the letters marked are kept.
bool choices_verdict(Shared& g, const QuestionRecord& record, const QuestionRecord& shown) {
  bool right = true;
  for (int i = 1; i <= 6; ++i) {
    const int16_t marked = record.Choice[i] == 1 ? 1 : 0;
    if (marked == 1) g.chosen_letters[g.current_record] += std::string(" ") + char('A' + i - 1);
    if (marked != shown.Correct[i]) right = false;
  }
  return right;
}

}  // namespace

void quest::check_answer() {
  QuestionRecord& record = g.questions[g.current_record];
  const QuestionRecord& shown = g.current_question;
  skip([&] { g.answer_verdict = kRight; });
  skip([&] { g.chosen_letters[g.current_record].clear(); });
  skip([&] {
    if (!verdict(record, shown)) g.answer_verdict = kWrong;
  });
  record_the_verdict(record, shown);
  if (closed()) return;  // the time ran out while the explanation was open
  skip([&] { calculate_score(); });
  skip([&] { count_category_questions(); });
}

bool quest::verdict(const QuestionRecord& record, const QuestionRecord& shown) {
  if (const ExerciseKind* kind = exercise_kind(shown.DiagramFile[1]))
    return (this->*kind->verdict)(record, shown);
  if (is_fill_in(shown)) return fill_in_verdict(g, record, shown);
  return choices_verdict(g, record, shown);
}

// A router-simulator task holds checks of the values its program wrote for the task on
// screen; the file stays until the next such task is presented, which removes it in both
// folders.
bool quest::simulator_verdict(const QuestionRecord& record, const QuestionRecord& shown) {
  if (const std::optional<bool> kept = kept_grade(record, new_result(sys, exercise_token_)))
    return *kept;
  return simulator_checks_pass(shown, [&](const std::string& key) {
    return read_out_ini(sys, "general", key, exercise_token_);
  });
}

// A drag-and-drop exercise: its program's result for the task on screen, removed once read.
bool quest::drag_and_drop_verdict(const QuestionRecord& record, const QuestionRecord&) {
  const std::optional<bool> kept = kept_grade(record, new_result(sys, exercise_token_));
  const std::string result = read_out_ini(sys, "Answer", "result", exercise_token_);
  skip([&] { exercises::remove_results(sys.files); });
  return kept.value_or(result == "Success");
}

// The dialog simulators keep a result of their own, removed once read.
bool quest::dialog_verdict(const QuestionRecord& record, const QuestionRecord&) {
  const std::string file = exercises::dialog_result(g.app_folder);
  const std::optional<bool> kept = kept_grade(record, sys.files.exists(file));
  const std::string result = read_ini_value(sys, "Answer", "result", file);
  skip([&] { sys.files.remove_every_case(file); });
  return kept.value_or(result == "Success");
}

// The verdict in the question's flag for next time, its category's count of right answers
// and its state; then its explanation, when the learner asked to see it for such a verdict.
void quest::record_the_verdict(QuestionRecord& record, const QuestionRecord& shown) {
  const bool right = g.answer_verdict == kRight;
  const int c = shown.Category == 0 ? 1 : shown.Category;
  skip([&] { g.missed_flags[shown.Number] = right ? "0" : "1"; });
  skip([&] {
    if (right && record.State != 1) ++g.category_right[c];
    if (!right && record.State == 1)
      g.category_right[c] = static_cast<int16_t>(std::max(0, g.category_right[c] - 1));
  });
  skip([&] { record.State = right ? 1 : 2; });
  if ((right ? g.show_answer_right : g.show_answer_wrong) == 1) skip([&] { show_answer(); });
}

void quest::calculate_score() {
  int right = 0, wrong = 0;
  for (int k = 1; k <= g.questions_to_ask; ++k)
    skip([&] {
      const int16_t state = g.questions[record_of(g, k)].State;
      if (state == 1) ++right;
      if (state == 2) ++wrong;
    });
  const int graded = right + wrong;
  skip([&] { score.caption = str(int64_t{right}) + "/" + str(int64_t{graded}); });
  if (graded != 0) {
    skip([&] {
      const double percent = std::round(1000.0 * right / graded) / 10;
      Percent_Right.caption = str(percent) + "%";
    });
    skip([&] {
      the_gauge.height =
          Gauge1.height * (1 - static_cast<float>(right) / static_cast<float>(graded));
      the_gauge.visible = true;
      if (the_gauge.height < kSmallestGauge) the_gauge.visible = false;
    });
  }
  skip([&] { g.right_count = static_cast<int16_t>(right); });
}

void quest::count_category_questions() {
  for (int c = 1; c <= g.category_count; ++c) g.category_asked[c] = 0;
  for (int n = 1; n <= g.questions_to_ask; ++n) {
    const int16_t category = g.questions[record_of(g, n)].Category;
    const int c = category == 0 ? 1 : category;
    if (c >= 1 && c <= g.category_count) ++g.category_asked[c];
  }
}

}  // namespace pv
