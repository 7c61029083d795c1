// A test never shows a fill-in's clue: an instruction the clue carries (type the full
// command, a notation, a form of number) is said in the question too, or a learner who was
// never told it is marked wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "banks/checker/record_text.hpp"
#include "banks/checker/testing.hpp"
#include "platform/vbtext.hpp"

namespace pv::bankcheck {
namespace {

// An instruction, found in a clue by a word beginning with `in_clue`, and the words that
// say it in a question; where `about` is given, only a question naming it is bound by it
// (not abbreviating commands says nothing to a question that asks for a number).
struct Instruction {
  std::string_view in_clue;
  std::vector<std::string_view> said_by;
  std::string_view about{};
};

const Instruction kInstructions[] = {
    {"abbreviat", {"full command", "in full", "abbreviat"}, "command"},
    {"dotted decimal", {"dotted decimal"}},
    {"decimal", {"decimal"}},
    {"hexadecimal", {"hexadecimal"}},
    {"binary", {"binary"}},
    {"digit", {"digit"}},
    {"number", {"number"}},
};

// Lower case, a hyphen read as a blank: "Dotted-decimal" is "dotted decimal".
std::string plain(std::string_view text) {
  std::string out = lcase(text);
  for (char& c : out)
    if (c == '-') c = ' ';
  return out;
}

// Whether a word of the text begins with the part.
bool has_word(const std::string& text, std::string_view part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    if (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) return true;
  return false;
}

// The instructions of the clue that the question does not say, by their clue word.
std::vector<std::string_view> unsaid(std::string_view clue, std::string_view question) {
  const std::string c = plain(clue), q = plain(question);
  std::vector<std::string_view> out;
  for (const Instruction& i : kInstructions)
    if (has_word(c, i.in_clue) && (i.about.empty() || has_word(q, i.about)) &&
        std::none_of(i.said_by.begin(), i.said_by.end(),
                     [&q](std::string_view words) { return has_word(q, words); }))
      out.push_back(i.in_clue);
  return out;
}

TEST(FillInClues, AnInstructionIsFoundInTheClueAndLookedForInTheQuestion) {
  using Words = std::vector<std::string_view>;
  const std::string_view command = "Which command shows the BGP table?";
  const std::tuple<std::string_view, std::string, Words> cases[] = {
      {"Do not abbreviate commands", std::string(command), {"abbreviat"}},
      {"Do not abbreviate commands", "What is the flag byte? Give it in hexadecimal.", {}},
      {"Do Not Abbreviate Commands", std::string(command) + " Type the full command.", {}},
      {"dotted decimal notation please",
       "Which address must R2 use?",
       {"dotted decimal", "decimal"}},
      {"dotted decimal notation please", "Which address, in dotted-decimal notation?", {}},
      {"Decimal value please", "What is it in hexadecimal?", {"decimal"}},
      {"Answer in digits.", "How many hosts? Answer in digits.", {}},
      {"Type a number.", "How many bytes? Give the number.", {}},
      {"Any form of the mask.", "Which mask?", {}},
      {"", "Which mask?", {}},
  };
  for (const auto& [clue, question, expected] : cases)
    EXPECT_EQ(unsaid(clue, question), expected) << clue << " / " << question;
}

TEST(EveryBankFile, SaysInTheQuestionWhatAFillInsClueAsks) {
  for (const BankFileInfo& file : bank_files()) {
    const auto g = load_module(file.module);
    ASSERT_TRUE(g) << file.module;
    for (int r = 1; r <= g->question_count; ++r) {
      const QuestionRecord& q = g->questions[r];
      if (kind_of(q) != Kind::fill) continue;
      for (std::string_view word : unsaid(q.Clue, q.Question))
        ADD_FAILURE() << file.module << " record " << r << ": the clue \"" << q.Clue
                      << "\" asks for \"" << word << "...\", the question does not say so";
    }
  }
}

}  // namespace
}  // namespace pv::bankcheck
