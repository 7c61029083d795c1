// Bounded random inputs for the readers of text the program does not control: the INI
// reader, the score-history reduction and the page reader of the browser control must end,
// and in their documented shape, on anything (a reader that never ends fails by the test
// time-out).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "core/fragments.hpp"
#include "core/history_mail.hpp"
#include "platform/ini.hpp"
#include "platform/vbtext.hpp"
#include "platform/web_browser.hpp"
#include "support/test_program.hpp"

namespace pv {
namespace {

// A text of pieces drawn from `pieces` and random bytes.
std::string random_text(std::mt19937& rng, const std::vector<std::string>& pieces, int max_parts) {
  // Both ends are included: a text has from 0 to max_parts parts.
  std::uniform_int_distribution<int> parts(0, max_parts);
  // One index past the pieces stands for a random byte, so with 22 pieces about 1 part in 23 is a
  // raw byte.
  std::uniform_int_distribution<size_t> pick(0, pieces.size());
  // Raw bytes cover NUL and every high byte, not just text.
  std::uniform_int_distribution<int> byte(0, 255);
  std::string text;
  // Drawing zero parts yields the empty text.
  for (int n = parts(rng); n > 0; --n) {
    const size_t i = pick(rng);
    if (i < pieces.size())
      text += pieces[i];
    else
      text += static_cast<char>(byte(rng));
  }
  return text;
}

TEST(Fuzz, IniReaderEndsAndStaysWithinItsBuffer) {
  // The pieces mix section and key spellings in both cases, quotes, every line ending, a
  // byte-order mark, é, NUL and a 70-character run longer than any value may come back.
  const std::vector<std::string> pieces = {"[",
                                           "]",
                                           "=",
                                           ";",
                                           "\"",
                                           "'",
                                           " ",
                                           "\t",
                                           "\r",
                                           "\n",
                                           "\r\n",
                                           "Answer",
                                           "answer",
                                           "result",
                                           "RESULT",
                                           "Success",
                                           "[Answer]",
                                           "result=",
                                           "\xEF\xBB\xBF",
                                           "é",
                                           std::string(70, 'x'),
                                           std::string(1, '\0')};
  testing::TestProgram t;
  // A fixed seed makes every run draw the same texts, so the iteration printed with a failure
  // reproduces it.
  std::mt19937 rng(20261209);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = random_text(rng, pieces, 60);
    (void)ini_lookup(text, "Answer", "result");
    t.program_folder.write("out.ini", text);
    const std::string value = read_out_ini(t.sys(), "Answer", "result", "");
    // Whatever the file holds, the value or fallback path stays within the 59 limit.
    ASSERT_LE(len(value), 59) << i;
    // No NUL from the text survives into a value.
    ASSERT_EQ(value.find('\0'), std::string::npos) << i;
    // Leading blanks are always dropped, so a non-empty value never starts with one.
    ASSERT_TRUE(value.empty() || value[0] != ' ') << i;
  }
}

TEST(Fuzz, HistoryReductionEndsOnAnyText) {
  // Pieces are fragments of the report markup, some with their opening bracket cut off, so the
  // reduction meets broken and half-formed tags.
  const std::vector<std::string> pieces = {"<p><b>",
                                           " Quiz",
                                           "Quiz",
                                           " Results:</b><br>",
                                           "&nbsp;",
                                           "<br>",
                                           "</b>",
                                           "<hr align=left>",
                                           "<hr",
                                           "<b> Module Results:</b>",
                                           "Module",
                                           "<table>",
                                           "</table>",
                                           "<tr>",
                                           "<td  align=center>",
                                           "td  align=center>",
                                           "</td><td>",
                                           "</td>",
                                           "<h2>",
                                           "</h2>",
                                           "<h3>",
                                           "</h3>",
                                           "</center>",
                                           "50%",
                                           " ",
                                           "Chapter",
                                           "\r\n",
                                           "é",
                                           "%",
                                           "&",
                                           "#"};
  std::mt19937 rng(46000);
  for (int i = 0; i < 20000; ++i) {
    const std::string h = random_text(rng, pieces, 80);
    const HistoryReport report = reduce_history(h);
    const std::string& t = report.text;
    // Every report, even for an empty or meaningless history, ends with the 21-character closing
    // line.
    ASSERT_GE(t.size(), 21u) << i;
    ASSERT_EQ(t.substr(t.size() - 21), "End of History Report") << i;
    // Output stays linear in the input: at most five times its length plus 100, so no part of the
    // history is copied out again and again.
    ASSERT_LE(t.size(), 5 * h.size() + 100) << i;  // nothing read twice over
    const std::string link = mail_link_escape(t);
    // The mail-link form of any report holds no &, #, CR, LF or tab.
    ASSERT_EQ(link.find_first_of("&#\r\n\t"), std::string::npos) << i;
  }
}

TEST(Fuzz, PageReaderEndsAndKeepsItsModelWhole) {
  // Pieces cover tags, comments, declarations, quotes, raw-text elements, form fields and
  // character references, including out-of-range and surrogate numbers.
  const std::vector<std::string> pieces = {"<",
                                           ">",
                                           "</",
                                           "/>",
                                           "<!--",
                                           "-->",
                                           "<!",
                                           "<?",
                                           "\"",
                                           "'",
                                           "=",
                                           " ",
                                           "\r\n",
                                           "\t",
                                           "form",
                                           "<form name=frm>",
                                           "</form>",
                                           "<input",
                                           "<INPUT ",
                                           "type=radio",
                                           "type=checkbox",
                                           "type=text",
                                           "name=radio1",
                                           "name=\"ans1\"",
                                           "id=Exhibit1",
                                           "checked",
                                           "value=",
                                           "value=\"V1\"",
                                           "<script>",
                                           "</script>",
                                           "<textarea>",
                                           "</textarea",
                                           "<style",
                                           "<plaintext>",
                                           "<select multiple>",
                                           "</option>",
                                           "&",
                                           "&#",
                                           "&#x",
                                           ";",
                                           "amp",
                                           "nbsp",
                                           "&notin;",
                                           "&#1114112;",
                                           "&#xD800;",
                                           "é",
                                           std::string(40, 'a'),
                                           std::string(1, '\0')};
  std::mt19937 rng(49);
  for (int i = 0; i < 20000; ++i) {
    // One text in a hundred may run to 4000 parts, to reach longer pages.
    const std::string html = random_text(rng, pieces, i % 100 == 0 ? 4000 : 80);
    HtmlDocument doc;
    doc.open();
    for (size_t at = 0; at < html.size(); at += 37)
      doc.write(std::string_view(html).substr(at, 37));
    const HtmlDom dom = parse_html(html);
    std::set<std::pair<int, std::string>> checked_groups;
    for (const HtmlElement& e : dom.fields) {
      ASSERT_FALSE(e.type.empty()) << i;
      ASSERT_GE(e.form, -1) << i;
      // A field's form is -1 or an index into the parsed forms.
      ASSERT_LT(e.form, static_cast<int>(dom.forms.size())) << i;
      // Each field's position lies inside the page text.
      ASSERT_LT(e.position, html.size()) << i;
      if (e.type == "radio" && e.checked && !e.name.empty()) {
        // Within one form, a named radio group never comes out with two checked buttons.
        ASSERT_TRUE(checked_groups.emplace(e.form, e.name).second) << i;
      }
    }
    // Only elements with an id are listed.
    for (const HtmlElement& e : dom.elements) ASSERT_FALSE(e.id.empty()) << i;
    // The document, written in pieces, takes marks on any page.
    ASSERT_EQ(doc.fields().size(), dom.fields.size()) << i;
    doc.set_checked({"frm", "radio1", 1}, true);
    // Setting and taking marks on pages that may hold no such form or field must still return.
    doc.take_marks({{"", "radio1", "radio", "", true}, {"", "ans1", "checkbox", "", true}});
  }
  // Long runs of what a reader might go back over: each is read once.
  for (const char* piece : {"<a x=\"", "<script>", "<!--", "<input ", "&#", "</", "<a b c d "}) {
    std::string html;
    // 100000 copies of one piece, each of which could make a reader look back over what follows.
    for (int n = 0; n < 100000; ++n) html += piece;
    // Only the parse is timed, not the building of the text.
    const auto at = std::chrono::steady_clock::now();
    (void)parse_html(html);
    // Linear reading takes milliseconds even under the sanitizers on a busy machine; going
    // back over the text would take minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - at, std::chrono::seconds(10)) << piece;
  }
}

}  // namespace
}  // namespace pv
