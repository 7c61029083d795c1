// The explanation of a question: its page body by result, kind, answer position, task and
// book reference; the page the window completes and writes; the web link; and the window
// shown modally over the test window, with its buttons, exhibit links and layout.
#include <gtest/gtest.h>

#include "core/fragments.hpp"
#include "platform/dialogs.hpp"
#include "testrun/question_page.hpp"
#include "testrun/test_run_fixture.hpp"

namespace pv::testing {
namespace {

// Fixture for the explanation window (theanswer). Its helpers pick a record, make the test window
// explain it, and read back the page it wrote. `explanations` gains exactly one page for each
// explanation shown, so a count taken before a call tells whether a new page appeared.
class Explanation : public TestRun {
 protected:
  // A test of the mixed bank with its answers in bank order.
  quest& start_in_bank_order() {
    // The setup callback ticks random_answers before the test starts. The expected letters and
    // page texts below take the answers in the positions the records store them.
    return start_test([this](pick_a_quiz& s) { tick(s.random_answers); });
  }
  // Explains record r, as a review of it does, and returns the page the window wrote.
  std::string explain(int r) {
    // show_answer explains whichever record current_record names. The cast fits the index to the
    // shared field's 16-bit width.
    g().current_record = static_cast<int16_t>(r);
    const size_t before = explanations.size();
    // Running show_answer through dispatch makes it happen on the program's loop, as a review
    // would. While the modal window is up, any idle callback the test installed runs there to
    // inspect and close it.
    app->program->dispatch([this] { window().show_answer(); });
    EXPECT_EQ(explanations.size(), before + 1) << "no explanation shown";
    // Returns the last page only when a new one was added. Otherwise it returns an empty string,
    // so a page from an earlier explanation is never compared by mistake.
    return explanations.size() > before ? explanations.back() : std::string();
  }
  // The body of a written page: what lies between the style block and the question id.
  std::string body_of(const std::string& page) {
    // A written page starts with page_head and then the style block built from the current shared
    // state. Both are rebuilt here, so a font size changed by the page itself is taken into
    // account.
    const std::string head = g().page_head + style_block(g());
    EXPECT_EQ(page.substr(0, head.size()), head);
    // The body stops at the question-id marker. The QID line, diagrams, tutor part, script and
    // closing tags after it are left out.
    const size_t qid = page.find("<br><br> QID: ");
    // A missing marker, or one found inside the head, yields "<no body>". This makes the
    // comparison fail visibly instead of slicing with a wrapped-around length.
    if (qid == std::string::npos || qid < head.size()) return "<no body>";
    return page.substr(head.size(), qid - head.size());
  }
  std::string media() { return g().media_folder; }

  // The text's size and the buttons' frame's place.
  static std::vector<float> layout_of(const theanswer& a) {
    // Compares four numbers as one vector: text width, text height, frame top and frame left.
    return {a.text1.width, a.text1.height, a.Frame1.top, a.Frame1.left};
  }
  // Maximised, the window lays out for the screen; restored, as it was; minimised, it is
  // left alone.
  void expect_layout_by_window_state(theanswer& a) {
    const std::vector<float> normal = layout_of(a);
    app->user([&](UserInput& in) { in.set_window_state(a, vbMaximized); });
    const float W = app->sys().screen.width(), H = app->sys().screen.height();
    // Maximised, the text is the screen width less 315 and the screen height less 1650. The frame
    // top is the height less 1545, and the frame left centres a width of 9255. For example, W =
    // 19200 gives a left of (19200 - 9255) / 2 = 4972.5.
    EXPECT_EQ(layout_of(a), std::vector<float>({W - (9570 - 9255), H - (7065 - 5415),
                                                H - (7065 - 5520), (W - 9255) / 2}));
    app->user([&](UserInput& in) { in.set_window_state(a, vbNormal); });
    // Restoring must give back exactly the layout recorded before maximising, not leftovers of the
    // maximised pass.
    EXPECT_EQ(layout_of(a), normal);
    app->user([&](UserInput& in) { in.set_window_state(a, vbMinimized); });
    // Minimised, only the width is checked. It is still 9540, the size the window keeps after a
    // resize in the exhibit test.
    EXPECT_EQ(a.width(), 9540);
  }
};

// Expected text of record 2 in bank order: the question, then each answer after "<br>", its letter
// and two spaces, then three breaks.
constexpr const char* kPrivate =
    "<br><br>Which ranges are private?<br>A.)  10.0.0.0/8<br>B.)  8.8.8.0/24<br>C.)  "
    "172.16.0.0/12<br>D.)  1.1.1.0/24<br><br><br>";
// Expected text of record 1 in bank order, used in the same way.
constexpr const char* kLayer =
    "<br><br>Which layer routes packets?<br>A.)  Transport<br>B.)  Network<br>C.)  "
    "Session<br>D.)  Physical<br><br><br>";

// Each case rewrites one record and its shown letters, then compares the body built from it. State
// 1 gives the "Correct" wording. State 2 and state 3 both give "Incorrect" followed by the stored
// reply. Task records 4 and 5 get only the explanation and the reference.
TEST_F(Explanation, TheBodyByResultKindPositionTaskAndReference) {
  const struct {
    const char* what;
    int record;
    // 1 is graded right, 2 graded wrong, 3 never graded, as the expected wordings show.
    int16_t state;
    // The letters or typed reply stored for the record. A fill-in reply is HTML-escaped in the
    // body: < > & and " become entities.
    const char* chosen;
    // Compared as exact text. Only "bottom" moves the question and verdict after the explanation;
    // "Bottom" is laid out like "top".
    const char* position;
    // Split on "##". The first piece becomes the PDF page after a fixed prefix, and each later
    // piece starts a new line. Without "##", as in "12", the text is appended bare.
    const char* reference;
    std::string expected;
  } cases[] = {
      {"right, top", 2, 1, " A C", "top", "",
       std::string("Correct.<br>The answer(s):  A C") + kPrivate + "Why.<br><br>"},
      {"wrong, reference with ##", 2, 2, " A B", "top", "12##Chapter Two",
       std::string("Incorrect.  Your answer was:  A B<br>The correct answer(s):  A C") + kPrivate +
           "Why.<br><br>Pelma Books Book Reference: PDF Page - 12<br>Chapter Two"},
      {"fill-in, the typed reply escaped", 3, 2, "<i>vlan</i> & \"x\"", "top", "12",
       "Incorrect.  Your answer was: &lt;i&gt;vlan&lt;/i&gt; &amp; &quot;x&quot;<br>The correct "
       "answer(s): show ip route<br><br>Type the command that shows the routes.<br><br><br>"
       "Why.<br><br>12"},
      {"right, bottom", 1, 1, " B", "bottom", "44##Routing basics",
       std::string(kLayer) +
           "Why.<br><br>Pelma Books Book Reference: PDF Page - 44<br>Routing basics"
           "<br><br><br>Correct.<br>The answer(s):  B"},
      {"'Bottom' is not bottom", 1, 2, " A", "Bottom", "7##Sec##Sub",
       std::string("Incorrect.  Your answer was:  A<br>The correct answer(s):  B") + kLayer +
           "Why.<br><br>Pelma Books Book Reference: PDF Page - 7<br>Sec<br>Sub"},
      {"simulator task: explanation and reference only", 5, 2, "", "top", "3##Routers",
       "Why.<br><br>Pelma Books Book Reference: PDF Page - 3<br>Routers"},
      {"drag-and-drop task, bottom", 4, 1, "", "bottom", "", "Why.<br><br>"},
      {"never graded: the wrong wording, whatever was graded last", 1, 3, "", "top", "",
       std::string("Incorrect.  Your answer was: <br>The correct answer(s):  B") + kLayer +
           "Why.<br><br>"},
  };
  // The test starts once, and each case overwrites the fields it relies on in place. Shared fields
  // left over from an earlier case therefore matter only where a case leaves them unset.
  start_in_bank_order();
  for (const auto& c : cases) {
    QuestionRecord& q = g().questions[c.record];
    q.State = c.state;
    // The same explanation in every case, so bodies differ only by the fields under test.
    q.Explanation = "Why.";
    q.Reference = c.reference;
    g().chosen_letters[c.record] = c.chosen;
    g().answer_position = c.position;
    // The verdict is preset to 1 before each explanation, so the check below can tell whether
    // explaining changed it.
    g().answer_verdict = 1;
    EXPECT_EQ(body_of(explain(c.record)), c.expected) << c.what;
    // The verdict follows a graded record; an ungraded one leaves the last verdict.
    EXPECT_EQ(g().answer_verdict, c.state == 2 ? 99 : 1) << c.what;
  }
}

// Only the first picture in the question, in each answer and in the explanation gets the media
// folder put before its file name, and only when the src value is quoted. The second picture and
// the unquoted src stay as they are, and only the page text changes.
TEST_F(Explanation, TheFirstPictureOfEachTextGetsTheMediaFolder) {
  start_in_bank_order();
  QuestionRecord& q = g().questions[1];
  q.State = 1;
  q.Question = "Look: <img src=\"q.gif\"> <img src=\"q2.gif\">";
  q.Answer[1] = "<img src=\"a.gif\">";
  q.Answer[2] = "<img src=bare.gif>";
  q.Explanation = "<img src=\"e.gif\">";
  q.Reference.clear();
  const std::string m = media();
  EXPECT_EQ(body_of(explain(1)), "Correct.<br>The answer(s):  B<br><br>Look: <img src=\"" + m +
                                     "q.gif\"> <img src=\"q2.gif\"><br>A.)  <img src=\"" + m +
                                     "a.gif\"><br>B.)  <img src=bare.gif><br>C.)  Session<br>D.)  "
                                     "Physical<br><br><br><img src=\"" +
                                     m + "e.gif\"><br><br>");
  EXPECT_EQ(g().questions[1].Answer[1], "<img src=\"a.gif\">");  // the record is unchanged
}

// The whole page is built in order: head, style block, body, the QID line with the record's number
// and bank name, one section per diagram, a script block and the closing tags.
TEST_F(Explanation, TheWindowCompletesThePage) {
  start_in_bank_order();
  // A font size of 0 is written as 12 pt and stored back as 12.
  g().page_font_size = 0;
  QuestionRecord& q = g().questions[9];  // "2950" in its second diagram
  q.State = 1;
  // The number shown after "QID:" comes from the record's Number field.
  q.Number = 9;
  q.Explanation = "A /24 leaves 8 host bits.";
  q.DiagramFile[1] = "mask.gif";
  // A diagram name of blanks writes no section. Diagram 2, left from the bank as "2950", does
  // become a picture under the media folder.
  q.DiagramFile[3] = "  ";
  const std::string page = explain(9);
  EXPECT_EQ(page, g().page_head +
                      "\r\n<style>\r\nBODY{font-size: 12 pt}\r\nTABLE{font-size: 12 pt}\r\n"
                      "BODY{font-family:Times New Roman}\r\n</style>\r\n"
                      "Correct.<br>The answer(s):  A<br><br>Which mask is /24?<br>A.)  "
                      "255.255.255.0<br>B.)  255.255.0.0<br><br><br>A /24 leaves 8 host bits."
                      "<br><br><br><br> QID: 9 Mixed Bank\r\n<hr>Diagram  1<br>\r\n<img src=\"" +
                      media() + "mask.gif\"><p>\r\n<hr>Diagram  2<br>\r\n<img src=\"" + media() +
                      "2950\"><p><script language=javascript>\r\nFunction myfunction()\r\n{\r\n"
                      "return 0;\r\n};\r\n</script>\r\n</body></html>");
  EXPECT_EQ(g().page_font_size, 12);
  EXPECT_EQ(g().page_loaded, vbTrue);  // the blank page came first

  // A simulator marker is no picture; the online tutor's address.
  q.DiagramFile[1] = "xxsim";
  // With diagram 1 set to the simulator marker and diagram 2 cleared, no diagram section is
  // written. What follows the QID line is then only the tutor part and the script.
  q.DiagramFile[2].clear();
  // With embed_tutor 0 a link is written: ".wmv" is added to "lab5" but not to "lab5.WAV". With 1
  // a player is embedded, and ".wmv" is added even to "talk.mp3". Each address sits under the test
  // number 46000 on kTutorServer.
  const struct {
    const char* video;
    int16_t embed;
    std::string tail;
  } tutors[] = {
      {"lab5", 0,
       "<hr>\r\n<a target=\"_blank\" href=\"" + std::string(kTutorServer) +
           "/tests/46000/lab5.wmv\"> \r\nClick Here to View the Online Tutor</a>\r\n"},
      {"lab5.WAV", 0,
       "<hr>\r\n<a target=\"_blank\" href=\"" + std::string(kTutorServer) +
           "/tests/46000/lab5.WAV\"> \r\nClick Here to View the Online Tutor</a>\r\n"},
      {"talk.mp3", 1,
       "\r\n<hr>Click the Play Button to Start the Online Tutor<br><br>\r\n" +
           media_player_html(std::string(kTutorServer) + "/tests/46000/talk.mp3.wmv") +
           "\r\n<br><p align=\"center\">\r\n<a target=\"_blank\" href=\"" + kMediaPlayerPage +
           "\">\r\nClick Here</a> If You Cannot See the Online Tutor</p>\r\n"},
  };
  for (const auto& t : tutors) {
    q.TutorVideo = t.video;
    g().embed_tutor = t.embed;
    // Each pass rewrites the page, and only the part after the QID line is compared.
    const std::string written = explain(9);
    const std::string qid = "<br><br> QID: 9 Mixed Bank";
    const size_t at = written.find(qid);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(written.substr(at + qid.size()),
              t.tail +
                  "<script language=javascript>\r\nFunction myfunction()\r\n{\r\nreturn "
                  "0;\r\n};\r\n</script>\r\n</body></html>")
        << t.video;
  }
}

TEST_F(Explanation, TheLastWebAddressOfTheBodyIsOffered) {
  const struct {
    const char* explanation;
    const char* link;  // nullptr: none
  } cases[] = {
      {"See http://a.example/x and HTTP://Docs.Example/y\r\nmore", "HTTP://Docs.Example/y"},
      {"Go to hTTp://z.example/p then", "hTTp://z.example/p"},
      {"Ends at the page's end http://e.example/q", "http://e.example/q<br><br>"},
      {"https://s.example/ is not looked for", nullptr},
  };
  start_in_bank_order();
  for (const auto& c : cases) {
    g().questions[1].State = 1;
    g().questions[1].Explanation = c.explanation;
    g().questions[1].Reference.clear();
    // The sentinel shows the stored link is left untouched when no address is found.
    g().explanation_web_link = "before";
    bool offered = false;
    // Runs while the modal window is up. It records whether the web button is visible, presses it
    // if so, and closes the window so that explain returns.
    app->program->loop().idle = [&] {
      theanswer* w = app->loaded<theanswer>();
      offered = w->webcmd.visible;
      if (offered) press(w->webcmd);
      close_explanation();
    };
    // Cleared so only this case's openings are counted.
    app->shell->opened.clear();
    explain(1);
    EXPECT_EQ(offered, c.link != nullptr) << c.explanation;
    EXPECT_EQ(g().explanation_web_link, c.link != nullptr ? c.link : "before") << c.explanation;
    if (c.link == nullptr) continue;
    ASSERT_EQ(app->shell->opened.size(), 1u);
    EXPECT_EQ(app->shell->opened[0].target, c.link);  // one argument, as written
    EXPECT_EQ(app->shell->opened[0].parent, "theanswer");
    EXPECT_EQ(app->shell->opened[0].show, 1);
  }
}

// A wrong answer makes Next open the explanation modally over the test window. Next stays disabled
// until Close, the window is unloaded afterwards, and only then is the next question presented.
TEST_F(Explanation, AWrongAnswerIsExplainedModallyOverTheTestWindow) {
  quest& w = start_in_bank_order();
  std::vector<std::string> shown;
  // Inspects the window while it is shown: caption, colour, three hidden buttons, and a left edge
  // that centres it on a screen 1920 * 15 = 28800 units wide.
  app->program->loop().idle = [&] {
    theanswer* a = app->loaded<theanswer>();
    shown = app->visible_windows();
    EXPECT_EQ(a->caption(), "The Answer");
    EXPECT_EQ(a->back_color(), rgb(46, 118, 171));
    EXPECT_FALSE(a->webcmd.visible || a->cmdtutor.visible || a->Command1.visible);
    EXPECT_EQ(a->left(), (1920 * 15 - a->width()) / 2);  // centred on the screen
    close_explanation();
  };
  mark({1});  // Transport: wrong
  next();
  EXPECT_EQ(shown, (std::vector<std::string>{"quest", "theanswer"}));
  // Holds one entry per explanation shown, recording whether Next was enabled at that moment.
  ASSERT_EQ(explained_next_enabled, std::vector<bool>{false});  // Next waits for Close
  EXPECT_NE(explanations[0].find("Incorrect.  Your answer was:  A<br>The correct answer(s):  B"),
            std::string::npos);
  EXPECT_EQ(app->loaded<theanswer>(), nullptr);  // unloaded once closed
  EXPECT_TRUE(w.cmd_buttons[quest::kNext].enabled);
  EXPECT_EQ(g().question_counter, 2);  // the next question came after the Close

  // A right answer is not explained unless asked for; the close box ends the display too.
  mark({1, 3});
  next();
  EXPECT_EQ(explanations.size(), 1u);
  app->click(w.menu_showright);
  app->program->loop().idle = [&] {
    theanswer* a = app->loaded<theanswer>();
    explanations.push_back(a->text1.document.html());
    // Ends the display through the window's close box instead of its Close button.
    app->user([](UserInput& in) { in.close(*in.forms().find<theanswer>()); });
  };
  type_reply("show ip route");
  next();
  ASSERT_EQ(explanations.size(), 2u);
  EXPECT_NE(explanations[1].find("Correct.<br>The answer(s): show ip route<br><br>Type the"),
            std::string::npos);
  // The counter reaches 4 after the third question is answered.
  EXPECT_EQ(g().question_counter, 4);
}

// All steps run in one idle pass while the window is up. The exhibit link with a file opens it
// from the media folder, and the link without a file opens nothing. A print succeeds, then a print
// with the printer failing shows one error message. After a resize to 8000 by 5000 the window
// still reports 9540 by 6960.
TEST_F(Explanation, PrintExhibitLinksAndLayoutOfTheWindow) {
  start_in_bank_order();
  QuestionRecord& q = g().questions[1];
  q.State = 1;
  q.Explanation =
      "<a id=\"Exhibit2\" href=\"javascript:;\">lab</a> <a id=\"Exhibit3\" href=\"#\">none</a>";
  q.ExhibitFile[2] = "lab.txt";
  std::vector<std::function<void(theanswer&)>> steps = {
      [&](theanswer& a) {
        app->user([&a](UserInput& in) { in.click_element(a.text1, "Exhibit2"); });
      },
      // No file behind the link: nothing opens.
      [&](theanswer& a) {
        app->user([&a](UserInput& in) { in.click_element(a.text1, "Exhibit3"); });
      },
      [&](theanswer& a) { press(a.Command2); },
      [&](theanswer& a) {
        app->printer->fails = true;
        press(a.Command2);
      },
      [&](theanswer& a) { app->user([&a](UserInput& in) { in.size(a, 8000, 5000); }); },
  };
  theanswer* seen = nullptr;
  app->program->loop().idle = [&] {
    seen = app->loaded<theanswer>();
    for (auto& step : steps) step(*seen);
    EXPECT_EQ(seen->width(), 9540);
    EXPECT_EQ(seen->height(), 6960);
    EXPECT_EQ(seen->text1.top, 120);
    // Uses the maximised formula with the window's own size: text 9225 by 5310, frame top 5415,
    // frame left (9540 - 9255) / 2 = 142.5.
    EXPECT_EQ(layout_of(*seen), std::vector<float>({9540 - (9570 - 9255), 6960 - (7065 - 5415),
                                                    6960 - (7065 - 5520), (9540 - 9255) / 2.0f}));
    expect_layout_by_window_state(*seen);
    close_explanation();
  };
  explain(1);
  ASSERT_EQ(app->shell->opened.size(), 1u);
  EXPECT_EQ(app->shell->opened[0].target, media() + "lab.txt");
  EXPECT_EQ(app->shell->opened[0].show, 1);
  ASSERT_EQ(app->printer->jobs.size(), 1u);
  // The job that printed holds exactly the page shown in the window.
  EXPECT_EQ(app->printer->jobs[0].html, explanations[0]);
  EXPECT_EQ(message_texts(), std::vector<std::string>{"Printing Error - 15DEC02."});
  EXPECT_EQ(app->dialogs->messages[0].title, "Printing Error");
  EXPECT_EQ(app->dialogs->messages[0].style, vbOKOnly);
}

// Print Question prints the page of the question on screen, graded or not. It opens no window,
// adds no explanation and leaves Next enabled.
TEST_F(Explanation, PrintQuestionPrintsTheQuestionOnScreenWithoutShowingIt) {
  quest& w = start_in_bank_order();
  next();  // unanswered: wrong, explained
  // Closes the explanation of question 1, which Next opened because an unanswered page is graded
  // wrong.
  app->program->loop().idle = [this] { close_explanation(); };
  menu(w.menu_printquestion);  // question 2, never graded
  ASSERT_EQ(app->printer->jobs.size(), 1u);
  EXPECT_EQ(body_of(app->printer->jobs[0].html),
            std::string("Incorrect.  Your answer was: <br>The correct answer(s):  A C") + kPrivate +
                "<br><br>");
  EXPECT_EQ(explanations.size(), 1u);  // only the one of question 1
  EXPECT_EQ(app->loaded<theanswer>(), nullptr);
  // print_explanation is left at 1 after printing.
  EXPECT_EQ(g().print_explanation, 1);
  EXPECT_TRUE(w.cmd_buttons[quest::kNext].enabled);
}

}  // namespace
}  // namespace pv::testing
