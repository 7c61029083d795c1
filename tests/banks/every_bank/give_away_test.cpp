// A full exam shows its book and CD-ROM questions one after the other, and the card product
// its two banks: no record of a product may name what one of its fill-ins asks. Each reply a
// fill-in accepts is looked up in the texts the learner reads of every other record of the
// product; a hit is a give-away unless the list below says why it is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "banks/checker/record_text.hpp"
#include "banks/checker/testing.hpp"
#include "platform/vbtext.hpp"

namespace pv::bankcheck {
namespace {

// A hit that names the reply in another sense, or a word no record of the product can do
// without. Record 0: any record of that module.
struct Allowed {
  std::string_view module;
  int record;
  std::string_view reply;  // in lower case
  std::string_view other_module;
  int other_record;
  std::string_view why;
};

const Allowed kAllowed[] = {
    {"PB_JEKO_Velto", 2, "126", "PB_JEKO_Velto", 52, "the top of the TEI range, not a flag byte"},
    {"PB_SOLK_SOLK", 26, "1000", "PB_SOLK_VARB", 138, "a number of hosts, not a data rate"},
    {"PB_SOLK_SOLK", 65, "4096", "PB_SOLK_SOLK", 117, "a bridge priority, not a count of IDs"},
    {"PB_SOLK_VARB", 58, "100 m", "PB_SOLK_SOLK", 205, "the reach of a radio, not of a cable"},
    {"PB_SOLK_VARB", 77, "layer 2 switch", "PB_SOLK_SOLK", 0,
     "the device the switching cards are about; the one-word reply is in 200 records"},
    {"PB_VARB_Velto", 3, "application layer", "PB_VARB_Pelma", 178,
     "where a troubleshooter starts; the one-word reply is a layer name in ten records"},
    {"PB_VARB_Velto", 47, "::", "PB_VARB_Pelma", 100,
     "a wrong loopback address, not said to be the unspecified one"},
};

// Lower case, "<br>" and runs of blanks as one blank, outer blanks gone.
std::string plain(std::string_view text) {
  static const std::regex kBlanks(R"((<br>|\s)+)");
  return trim(std::regex_replace(lcase(text), kBlanks, " "));
}

// The reply stands in the text as words of its own: "10.1.1.2" is not in "10.1.1.20", "r"
// not in "C/R", "1,000" not in "1,000,000". The text ends before it and begins after it at
// no letter or digit, nor at a joining mark (".,:/-_") that has one beyond it.
bool names_as_written(std::string_view text, std::string_view reply) {
  const auto word = [&](size_t at) {
    return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]));
  };
  const auto boundary = [&](size_t at, int step) {
    return at >= text.size() ||
           (!word(at) && (std::string_view(".,:/-_").find(text[at]) == std::string_view::npos ||
                          !word(at + static_cast<size_t>(step))));
  };
  for (size_t at = text.find(reply); !reply.empty() && at != std::string_view::npos;
       at = text.find(reply, at + 1))
    if (boundary(at - 1, -1) && boundary(at + reply.size(), 1)) return true;
  return false;
}

// As written, or, for a reply joined by hyphens, with blanks for them in both ("deny-packet-
// inline" in "Deny packet inline"). Both are plain.
bool names(std::string_view text, std::string_view reply) {
  return names_as_written(text, reply) ||
         (reply.find('-') != std::string_view::npos &&
          names_as_written(replace(text, "-", " "), replace(reply, "-", " ")));
}

// One or two digits, or number words below a hundred: a count, a length, a port of some
// other thing in every other record, telling nothing of what the fill-in asks.
bool small_number(std::string_view reply) {
  static const std::string kWords =
      " zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
      "fifteen sixteen seventeen eighteen nineteen twenty thirty forty fifty sixty seventy "
      "eighty ninety ";
  if (!reply.empty() && reply.size() <= 2 && all_of_chars(reply, "0123456789")) return true;
  std::istringstream words(replace(reply, "-", " "));
  for (std::string w; words >> w;)
    if (kWords.find(" " + w + " ") == std::string::npos) return false;
  return !reply.empty();
}

// A record of a product, with what the learner reads of it before answering: the question,
// and the options of a choice (a fill-in's answers are the replies it accepts, a task's its
// data), plain.
struct Record {
  std::string module;
  int number = 0;
  const QuestionRecord* q = nullptr;
  std::vector<std::string> shown;
};

// The records of each product folder, full exams left out (they repeat the others); their
// banks are kept in `banks`.
std::map<std::string, std::vector<Record>> products(std::vector<std::unique_ptr<Shared>>& banks) {
  std::map<std::string, std::vector<Record>> out;
  for (const BankFileInfo& file : bank_files()) {
    if (!file.inclusions.empty()) continue;
    const Shared* g = banks.emplace_back(load_module(file.module)).get();
    EXPECT_TRUE(g) << file.module;
    for (int r = 1; g && r <= g->question_count; ++r) {
      Record& record = out[std::filesystem::path(file.path).parent_path().string()].emplace_back(
          Record{file.module, r, &g->questions[r], {plain(g->questions[r].Question)}});
      if (kind_of(*record.q) == Kind::single || kind_of(*record.q) == Kind::multi)
        for (int i = 1; i <= answer_count(*record.q); ++i)
          record.shown.push_back(plain(record.q->Answer[i]));
    }
  }
  return out;
}

const Allowed* allowed(const Record& fill, const std::string& reply, const Record& other) {
  const auto found = std::find_if(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) {
    return a.module == fill.module && a.record == fill.number && a.reply == reply &&
           a.other_module == other.module &&
           (a.other_record == 0 || a.other_record == other.number);
  });
  return found == std::end(kAllowed) ? nullptr : found;
}

// The records of a product naming each reply of the fill-in. A one-word reply that more than
// three other records hold is a word of the subject ("switch", "UDP", "blocking"): they
// cannot do without it, and seeing it tells nothing of this question.
std::vector<std::string> give_aways(const std::vector<Record>& records, const Record& fill,
                                    std::set<const Allowed*>& used) {
  std::set<std::string> replies;
  for (int i = 1; i <= answer_count(*fill.q); ++i) replies.insert(plain(fill.q->Answer[i]));
  std::vector<std::string> out;
  for (const std::string& reply : replies) {
    if (small_number(reply)) continue;
    std::vector<const Record*> naming;
    for (const Record& other : records)
      if (other.q != fill.q && std::any_of(other.shown.begin(), other.shown.end(),
                                           [&](const std::string& t) { return names(t, reply); }))
        naming.push_back(&other);
    if (reply.find(' ') == std::string::npos && naming.size() > 3) continue;
    for (const Record* other : naming)
      if (const Allowed* a = allowed(fill, reply, *other))
        used.insert(a);
      else
        out.push_back(fill.module + " record " + std::to_string(fill.number) + " accepts \"" +
                      reply + "\", which " + other->module + " record " +
                      std::to_string(other->number) + " names");
  }
  return out;
}

TEST(GiveAways, AReplyIsNamedAsWordsOfItsOwnAndASmallNumberIsNotLookedUp) {
  const std::string text = plain(
      "In SHOW IP BGP summary, is 10.1.1.20<br>C/R  port-security "
      "1,000,000 set? Deny packet-inline.");
  for (const char* reply : {"show ip bgp", "show ip bgp summary", "ip bgp", "show ip",
                            "bgp summary", "deny-packet-inline"})
    EXPECT_TRUE(names(text, reply)) << reply;
  for (const char* reply : {"10.1.1.2", "r", "1,000", "security", "port", "packet"})
    EXPECT_FALSE(names(text, reply)) << reply;
  EXPECT_EQ(text,
            "in show ip bgp summary, is 10.1.1.20 c/r port-security 1,000,000 set? deny "
            "packet-inline.");
  const std::pair<std::string_view, bool> numbers[] = {
      {"26", true},    {"twenty-six", true},    {"twenty six", true}, {"126", false},
      {"0x26", false}, {"one thousand", false}, {"", false}};
  for (const auto& [reply, small] : numbers) EXPECT_EQ(small_number(reply), small) << reply;
}

TEST(EveryProduct, NamesNoReplyOfAFillInInAnotherRecord) {
  std::vector<std::unique_ptr<Shared>> banks;
  std::set<const Allowed*> used;
  for (const auto& [folder, records] : products(banks))
    for (const Record& fill : records)
      if (kind_of(*fill.q) == Kind::fill)
        for (const std::string& hit : give_aways(records, fill, used)) ADD_FAILURE() << hit;
  for (const Allowed& a : kAllowed)
    EXPECT_TRUE(used.contains(&a))
        << a.module << " record " << a.record << ": \"" << a.reply << "\" is allowed in "
        << a.other_module << ", which no longer names it";
}

}  // namespace
}  // namespace pv::bankcheck
