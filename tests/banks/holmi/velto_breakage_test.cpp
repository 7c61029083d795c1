// The HOLMI CD-ROM bank's table catches one broken figure and names where it broke.
#include <gtest/gtest.h>

#include <functional>

#include "banks/checker/breakage.hpp"
#include "banks/checker/testing.hpp"
#include "banks/tables.hpp"

namespace pv::bankcheck {
namespace {

// Each entry names one deviation from the table, the edit to the loaded bank that makes it, and
// the text the figures check must report. Worked cases: moving task 105 to category 18 leaves
// category 19 with 19 records where its row says 20. Giving task 105 an answer that reads as a
// command raises its command checks from 0 to 1. Appending 120 characters to task 92 adds 92 to
// the records whose question is longer than 400 characters.
const Breakage kBreakages[] = {
    {"exercise_renumbered", [](Shared& g) { g.questions[85].Answer[1] = "1"; },
     "PB_HOLMI_Velto: record 85: Answer(1) is \"1\", table says \"11\""},
    {"lab_given_to_another_task", [](Shared& g) { g.questions[93].ExhibitFile[2] = "basicip"; },
     "record 93: ExhibitFile(2) is \"basicip\", table says \"\""},
    {"exhibit_dropped", [](Shared& g) { g.questions[24].ExhibitFile[1].clear(); },
     "record 24: ExhibitFile(1) is \"\", table says \"q31.txt\""},
    {"hint_dropped", [](Shared& g) { g.questions[62].Clue.clear(); },
     "record 62: Clue is \"\", table says \"Do not abbreviate commands\""},
    {"fill_in_form_unflagged", [](Shared& g) { g.questions[52].Correct[2] = 0; },
     "record 52: correct flags is 1, table says 2"},
    {"typed_as_in_the_full_exam", [](Shared& g) { g.questions[82].Type = "single_answer"; },
     "record 82: is single answer, table says multiple answer"},
    {"second_transcript_loses_a_line",
     [](Shared& g) {
       // Task 88's clue separates transcript lines with "\r\n", and this edit relies on one being
       // present.
       std::string& clue = g.questions[88].Clue;
       // Erasing from the last line break to the end drops the final line, so 13 lines become 12.
       clue.erase(clue.rfind("\r\n"));
     },
     "record 88: clue lines is 12, table says 13"},
    {"setting_check_becomes_a_command_check",
     [](Shared& g) { g.questions[105].Answer[1] = "executed_ip_classless=true"; },
     "record 105: command checks is 1, table says 0"},
    {"page_beyond_its_chapter", [](Shared& g) { g.questions[2].Reference = "53##"; },
     "record 2: reference page is 53, table says 44"},
    {"explanation_shared",
     [](Shared& g) { g.questions[3].Explanation = g.questions[2].Explanation; },
     "explanations shared by several records is 1, table says 0"},
    {"task_filed_under_a_chapter", [](Shared& g) { g.questions[105].Category = 18; },
     "category 19: records is 19, table says 20"},
    {"short_task_grows_past_400", [](Shared& g) { g.questions[92].Question.append(120, 'x'); },
     "records with a question longer than 400 characters is 87,89,90,91,92,99,101,102, table says "
     "87,89,90,91,99,101,102"},
};

// Runs every breakage above against the table that holmi_velto_figures returns.
BANK_BREAKAGES(HolmiVelto, holmi_velto_figures, kBreakages);

}  // namespace
}  // namespace pv::bankcheck
