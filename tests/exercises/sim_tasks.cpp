/*
 * Builds the banks' simulator tasks once per process and grades typed lines against them.
 * load_tasks reads six banks, keeps the records marked as simulator tasks and turns each one's
 * model transcript into a first prompt and a list of commands. all_tasks caches that list in a
 * function-local static, and task() searches it. result_of feeds the lines to a Console seeded
 * with the task's first prompt, lab and clue, and passes() hands the resulting INI to the engine's
 * simulator checks.
 */
#include "exercises/sim_tasks.hpp"

#include <optional>
#include <regex>
#include <stdexcept>

#include "banks/checker/testing.hpp"
#include "exercises/sim.hpp"
#include "exercises/sim_parse.hpp"
#include "platform/ini.hpp"
#include "platform/vbtext.hpp"
#include "testrun/grading.hpp"

namespace pv::sim {
namespace {

// The model transcript: the clue, or where a task hands the simulator none, the explanation.
std::vector<std::string> transcript(const QuestionRecord& q) {
  // The clue is split on CRLF. Otherwise the explanation's "&gt;" and "&lt;" are unescaped and the
  // text is split at each "<br>".
  if (!q.Clue.empty()) return bankcheck::crlf_lines(q.Clue);
  std::vector<std::string> out;
  std::string text = std::regex_replace(q.Explanation, std::regex("&gt;"), ">");
  text = std::regex_replace(text, std::regex("&lt;"), "<");
  for (size_t from = 0;;) {
    const size_t br = text.find("<br>", from);
    // On the last piece br is npos, so substr(from, npos) takes the rest of the text; an
    // explanation with no "<br>" gives one line.
    out.push_back(text.substr(from, br == std::string::npos ? br : br - from));
    if (br == std::string::npos) return out;
    from = br + 4;
  }
}

std::vector<Task> load_tasks() {
  // Group 1 is the prompt: a hostname, an optional mode in parentheses, then '>' or '#'. Group 3
  // is the command after it, so "R1(config-if)#no shutdown" gives "R1(config-if)#" and "no
  // shutdown". Lines without a prompt are skipped.
  static const std::regex prompt(R"(^([A-Za-z][A-Za-z0-9_-]*(\([a-z-]+\))?[>#])(.*)$)");
  std::vector<Task> out;
  for (const char* bank : {"PB_GUDAR_velto", "PB_HOLMI_Velto", "PB_JEKO_Velto", "PB_PIRAL_Velto",
                           "PB_WOB_Velto", "PB_ZUM_Velto"}) {
    const auto g = bankcheck::load_module(bank);
    // A bank that does not load adds no tasks.
    if (g == nullptr) continue;
    for (int i = 1; i <= g->question_count; ++i) {
      const QuestionRecord& q = g->questions[i];
      // Only records whose second diagram entry is "xxsim" are simulator tasks; the lab comes from
      // the third exhibit entry.
      if (q.DiagramFile[1] != "xxsim") continue;
      Task t{bank, i, q, q.ExhibitFile[2], "", {}};
      for (const std::string& line : transcript(q)) {
        // A restarted simulator replays the task from the start; the last run counts.
        if (line.starts_with("Router simulator restarted")) t.commands.clear();
        std::smatch m;
        if (!std::regex_match(line, m, prompt)) continue;
        if (t.first_prompt.empty()) t.first_prompt = m[1];
        t.commands.push_back(m[3]);
      }
      out.push_back(std::move(t));
    }
  }
  return out;
}

}  // namespace

const std::vector<Task>& all_tasks() {
  static const std::vector<Task> tasks = load_tasks();
  return tasks;
}

const Task& task(const std::string& bank, int number) {
  for (const Task& t : all_tasks())
    if (t.number == number && lcase(t.bank).starts_with("pb_" + lcase(bank) + "_")) return t;
  throw std::invalid_argument("no simulator task " + bank + " " + std::to_string(number));
}

std::vector<std::string> all_lines(const Device& dev) {
  std::vector<std::string> out;
  for (const Line& l : dev.global) out.push_back(l.text);
  for (const Section& s : dev.sections)
    for (const Line& l : s.lines) out.push_back(s.header + " | " + l.text);
  return out;
}

std::string name_of(const Task& t) {
  return t.bank + " record " + std::to_string(t.number);
}

// The result after typing `commands` in a simulator handed the task's transcript.
std::string result_of(const Task& t, const std::vector<std::string>& commands) {
  Console c(t.first_prompt, t.lab, t.record.Clue);
  for (const std::string& line : commands) c.feed(line);
  return c.result_ini();
}

// The result file after typing `commands`, read back as the engine reads it.
bool passes(const Task& t, const std::vector<std::string>& commands) {
  const std::string ini = result_of(t, commands);
  return simulator_checks_pass(t.record, [&](const std::string& key) {
    const std::optional<std::string> v = ini_lookup(ini, "general", key);
    // A key missing from the [general] section reads as "(missing)", and values are cut to
    // kMaxValue, so the checks see what the engine would see.
    return v ? v->substr(0, kMaxValue) : std::string("(missing)");
  });
}

}  // namespace pv::sim
