// The test window's frame: its load with the saved font, its layout, keys, menus and the
// count of finished tests.
#include <gtest/gtest.h>

#include "core/about1.hpp"
#include "platform/dialogs.hpp"
#include "testrun/test_run_fixture.hpp"

namespace pv::testing {
namespace {

using TestWindow = TestRun;

// Collects the checked flags of six menu entries in their order, so a whole menu compares against
// one vector.
std::vector<bool> checks(const std::array<Menu, 6>& menus) {
  std::vector<bool> out;
  for (const Menu& m : menus) out.push_back(m.checked);
  return out;
}

// Each case saves a font size and name (or neither) before the test window loads, then checks what
// the load makes of them. With nothing saved the size is 12 and Times is checked. A saved "20"
// with "Arial" checks the sixth size and Arial. A saved "16" checks no size entry, and "arial" in
// lower case falls back to Times New Roman and is saved back so. A size of "big" also gives 12 and
// is the only case that logs an error.
TEST_F(TestWindow, TheLoadTakesTheSavedFontAndTheOptions) {
  const struct {
    const char* size;
    const char* name;
    int16_t page_size;
    std::vector<bool> sizes;
    bool times, arial;
    const char* saved_name;
  } cases[] = {
      {nullptr, nullptr, 12, {false, false, true, false, false, false}, true, false, "<none>"},
      {"20", "Arial", 20, {false, false, false, false, false, true}, false, true, "Arial"},
      {"16",
       "arial",
       16,
       {false, false, false, false, false, false},
       true,
       false,
       "Times New Roman"},
      {"big",
       "Courier",
       12,
       {false, false, false, false, false, false},
       true,
       false,
       "Times New Roman"},
  };
  for (const auto& c : cases) {
    // The program starts afresh for each case, and the settings are written before Image4[0] and
    // Command1 lead on to the test window, whose load reads them.
    start();
    if (c.size != nullptr) set_setting("savedfont", c.size);
    if (c.name != nullptr) set_setting("savedfontname", c.name);
    app->click(app->forms().get<Welcome>().Image4[0]);
    press(setup().Command1);
    quest& w = window();
    // A size that is no number leaves the size unset, which the page corrects to 12.
    EXPECT_EQ(g().page_font_size, c.page_size) << c.size;
    EXPECT_EQ(checks(w.menusize), c.sizes) << c.size;
    EXPECT_EQ(w.menufont[0].checked, c.times) << c.name;
    EXPECT_EQ(w.menufont[1].checked, c.arial) << c.name;
    EXPECT_EQ(setting("savedfontname"), c.saved_name) << c.name;
    EXPECT_EQ(g().answer_labels[1], "A.\t");
    EXPECT_EQ(g().answer_labels[6], "F.\t");
    EXPECT_TRUE(w.menu_showwrong.checked);
    EXPECT_FALSE(w.menu_showright.checked);
    EXPECT_TRUE(w.menu_shownumanswer.checked && w.menu_backbutton.checked);
    EXPECT_TRUE(w.mnu_answer_at_top.checked);
    EXPECT_FALSE(w.mnu_answer_at_bottom.checked || w.mnuEmbed.checked || w.mnuEmbed.enabled);
    EXPECT_FALSE(w.lbltime.visible || w.lbltimeleft.visible);
    EXPECT_EQ(w.Timer1.interval, 2000);
    // A null size compares as an empty string, so only the "big" case expects the load's error in
    // the log.
    const bool logged =
        app->error_log().find("quest form Load() - quest3.frm13") != std::string::npos;
    EXPECT_EQ(logged, std::string(c.size == nullptr ? "" : c.size) == "big");
  }
}

// An 8000 by 5000 move is below the minimum, so the window grows to 9540 by 6960.
TEST_F(TestWindow, TheLayoutKeepsItsMarginsAndMinimumSize) {
  quest& w = start_test();
  app->program->dispatch([&w] { w.move(0, 0, 8000, 5000); });
  EXPECT_EQ(w.width(), 9540);
  EXPECT_EQ(w.height(), 6960);
  EXPECT_EQ(w.WebBrowser1.width, 8665);
  // The browser keeps a bottom band of 7590 - 5775 = 1815, which leaves a height of 5145.
  EXPECT_EQ(w.WebBrowser1.height, 6960 - (7590 - 5775));
  EXPECT_EQ(w.WebBrowser1.top, 10);
  EXPECT_EQ(w.Frame1.left, 8665);
  EXPECT_EQ(w.Frame1.height, w.WebBrowser1.height);
  EXPECT_EQ(w.Frame2.top, 6960 - (7590 - 5880));
  // The bottom panel is wider than the window, so centring it gives a negative left: (9540 -
  // 10095) / 2 = -277.5.
  EXPECT_EQ(w.Frame2.left, (9540 - 10095) / 2.0f);
  app->program->dispatch([&w] { w.move(0, 0, 14000, 9000); });
  // Above the minimum the browser takes the width less 875: 14000 gives 13125.
  EXPECT_EQ(w.WebBrowser1.width, 14000 - 735 - 140);
  EXPECT_EQ(w.Frame2.left, (14000 - 10095) / 2.0f);
  // Minimising leaves the last layout as it was.
  app->program->dispatch([&w] { w.set_window_state(vbMinimized); });
  EXPECT_EQ(w.WebBrowser1.width, 14000 - 735 - 140);
}

// Maximised, the window lays out for the screen (a screen below its minimum size too);
// restored, for its normal size again.
TEST_F(TestWindow, MaximisedItLaysOutForTheScreen) {
  quest& w = start_test();
  app->program->dispatch([&w] { w.move(0, 0, 14000, 9000); });
  // The six values that the layout sets, in the order that `expected` gives them.
  const auto layout = [&w] {
    return std::vector<float>({w.WebBrowser1.width, w.WebBrowser1.height, w.Frame1.left,
                               w.Frame1.height, w.Frame2.left, w.Frame2.top});
  };
  // Width W and height H: the browser, the right-hand panel, the bottom panel.
  const auto expected = [](float W, float H) {
    // The same margins as the normal layout, worked from whatever width and height the window has.
    return std::vector<float>({W - 735 - 140, H - (7590 - 5775), W - 735 - 140, H - (7590 - 5775),
                               (W - 10095) / 2, H - (7590 - 5880)});
  };
  // State changes go through user input, as a user would make them, not through the window's own
  // calls.
  const auto state = [&](int s) { app->user([&](UserInput& in) { in.set_window_state(w, s); }); };
  state(vbMaximized);
  EXPECT_EQ(layout(), expected(app->sys().screen.width(), app->sys().screen.height()));
  // The test's numbers take 15 per pixel, so a 600 by 400 screen gives 9000 by 6000. The maximised
  // window takes that size even though it is below its minimum.
  app->user([](UserInput& in) { in.resize_screen(600, 400); });
  EXPECT_EQ(layout(), expected(9000, 6000));
  EXPECT_EQ(std::vector<float>({w.width(), w.height()}), std::vector<float>({9000, 6000}));
  // Minimising from maximised keeps the maximised layout.
  state(vbMinimized);
  EXPECT_EQ(layout(), expected(9000, 6000));
  state(vbNormal);
  // A second restore while the window is already normal must leave the restored size of 14000 by
  // 9000 unchanged.
  state(vbNormal);
  EXPECT_EQ(std::vector<float>({w.width(), w.height()}), std::vector<float>({14000, 9000}));
  EXPECT_EQ(layout(), expected(14000, 9000));
  // None of these changes may try to move the window while it is minimised or maximised.
  EXPECT_EQ(app->error_log().find("while minimized or maximized"), std::string::npos);
}

TEST_F(TestWindow, AltGivesTheKeysToThePage) {
  quest& w = start_test();
  int key = 'A';
  // With a mask of 5 the focus stays on Next, and with 4 alone it moves to the page.
  app->program->dispatch([&] { w.Form_KeyDown(key, 5); });  // Alt and Shift: nothing
  EXPECT_EQ(w.active_control(), &w.cmd_buttons[quest::kNext]);
  app->program->dispatch([&] { w.Form_KeyDown(key, 4); });
  EXPECT_EQ(w.active_control(), &w.WebBrowser1);
}

// Each font change draws the page again for the current question. The user's marks must still be
// there afterwards, and the question number and grading state must not change.
TEST_F(TestWindow, AFontChangePresentsTheSameQuestionWithItsMarks) {
  quest& w = start_test();
  const HtmlDocument& page = w.WebBrowser1.document;
  next();
  // Question 2 has two answers, so its page uses check boxes.
  ASSERT_EQ(g().widget_kind, "Check_Box");
  mark({1, 3});
  menu(w.menusize[0]);
  // Answers 1 and 3 stay checked after the size change, and 2 and 4 stay clear.
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(page.checked({"frm", "ans" + std::to_string(i), 0}), i % 2 == 1) << i;
  next();
  ASSERT_EQ(g().widget_kind, "Fill_In");
  type_reply("show ip  route");
  menu(w.menufont[1]);
  EXPECT_EQ(page.value({"frm", "txt_fill", 0}), "show ip  route");
  // Four presses lead from question 3 on to question 7, whose answers are radio buttons.
  for (int k = 3; k <= 6; ++k) next();
  EXPECT_EQ(g().question_counter, 7);
  mark({2});
  menu(w.menusize[5]);  // "Size 20"
  EXPECT_EQ(g().question_counter, 7);
  EXPECT_EQ(w.caption(), "Practice Test for Mixed Bank - Question  7 of 10");
  EXPECT_EQ(g().page_font_size, 20);
  EXPECT_EQ(setting("savedfont"), "20");
  EXPECT_EQ(checks(w.menusize), (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_NE(page_html().find("BODY{font-size: 20 pt}"), std::string::npos);
  // The second radio button, with access key "b", is still the checked one after the page is drawn
  // again.
  EXPECT_NE(page_html().find("<input checked type=radio accesskey=\"b\""), std::string::npos);
  EXPECT_EQ(g().questions[7].State, 3);  // not graded
  menu(w.menufont[1]);
  EXPECT_EQ(g().page_font_name, "Arial");
  EXPECT_EQ(setting("savedfontname"), "Arial");
  EXPECT_TRUE(w.menufont[1].checked && !w.menufont[0].checked);
  EXPECT_EQ(g().question_counter, 7);
  // Save font writes the size now in use, 20, over the "8" planted in the setting.
  set_setting("savedfont", "8");
  menu(w.mnuSavefont);
  EXPECT_EQ(setting("savedfont"), "20");
}

TEST_F(TestWindow, TheOptionEntriesToggleTheirFlags) {
  quest& w = start_test();
  menu(w.menu_backbutton);
  // Turning the Back entry off clears the flag and hides the button at once.
  EXPECT_EQ(g().back_button_on, 0);
  EXPECT_FALSE(w.menu_backbutton.checked || w.cmd_buttons[quest::kBack].visible);
  next();
  EXPECT_FALSE(w.cmd_buttons[quest::kBack].visible);  // every presentation keeps it hidden
  menu(w.menu_backbutton);
  EXPECT_TRUE(w.menu_backbutton.checked && w.cmd_buttons[quest::kBack].visible);
  menu(w.menu_showright);
  menu(w.menu_showwrong);
  menu(w.menu_shownumanswer);
  EXPECT_EQ(g().show_answer_right, 1);
  EXPECT_EQ(g().show_answer_wrong, 0);
  EXPECT_EQ(g().show_num_answers, 0);
  EXPECT_TRUE(w.menu_showright.checked);
  EXPECT_FALSE(w.menu_showwrong.checked || w.menu_shownumanswer.checked);
  next();  // the next page reads the count option
  EXPECT_NE(page_html().find("Type the answer into the box"), std::string::npos);
  // The answer position is kept in the flag and saved under "putanswer".
  menu(w.mnu_answer_at_bottom);
  EXPECT_EQ(g().answer_position, "bottom");
  EXPECT_EQ(setting("putanswer"), "bottom");
  EXPECT_TRUE(w.mnu_answer_at_bottom.checked && !w.mnu_answer_at_top.checked);
  menu(w.mnu_answer_at_top);
  EXPECT_EQ(g().answer_position, "top");
  EXPECT_TRUE(w.mnu_answer_at_top.checked && !w.mnu_answer_at_bottom.checked);
}

TEST_F(TestWindow, PrintAboutAndExit) {
  quest& w = start_test();
  // Printing the question sets print_explanation and sends one job to the printer, with no
  // explanation window.
  menu(w.menu_printquestion);
  ASSERT_EQ(app->printer->jobs.size(), 1u);  // printed, never shown
  EXPECT_NE(app->printer->jobs[0].html.find("Which layer routes packets?"), std::string::npos);
  EXPECT_TRUE(explanations.empty());
  EXPECT_EQ(app->loaded<theanswer>(), nullptr);
  EXPECT_EQ(g().print_explanation, 1);
  bool about_shown = false;
  // The About window waits, modal, so this idle hook records that it was shown and hides it to let
  // the menu call return. The explanation hook is put back afterwards.
  app->program->loop().idle = [&] {
    About1* about = app->loaded<About1>();
    about_shown = about != nullptr && about->visible() && about->modal;
    if (about != nullptr) about->hide();
  };
  menu(w.menu_about);
  app->program->loop().idle = [this] { close_explanation(); };
  EXPECT_TRUE(about_shown);
  // Each queued reply answers one exit prompt: No keeps the program running, Yes ends it.
  app->dialogs->answers.push_back(vbNo);
  menu(w.menu_exit);
  ASSERT_EQ(app->dialogs->messages.size(), 1u);
  EXPECT_EQ(app->dialogs->messages[0].text, "Are you sure you want to exit the program?");
  EXPECT_EQ(app->dialogs->messages[0].title, "Exit Program?");
  EXPECT_EQ(app->dialogs->messages[0].style, vbYesNo);
  EXPECT_FALSE(app->program->ended());
  app->dialogs->answers.push_back(vbYes);
  menu(w.menu_exit);
  EXPECT_TRUE(app->program->ended());
  // Exiting during a test writes no results file.
  EXPECT_FALSE(app->current.exists("46000.STUDENT.results"));
}

TEST_F(TestWindow, TheTimeLeftCountsDownInTenthsOfAMinute) {
  // The timer runs from its default of 75 minutes, so the label shows the time left rounded up to
  // a tenth of a minute.
  quest& w = start_test([this](pick_a_quiz& s) { tick(s.timeron); });  // 75 minutes
  const struct {
    int64_t at_seconds;
    const char* left;
  } ticks[] = {{0, " 75"}, {5, " 75"}, {6, " 74.9"}, {59, " 74.1"}, {4499, " .1"}, {4500, " 0"}};
  for (const auto& t : ticks) {
    // Moves the monotonic clock to `at_seconds` itself, whatever it read before.
    app->clock->advance_ms(t.at_seconds * 1000 - app->clock->monotonic_ms());
    app->program->dispatch([&w] { w.Timer1_Timer(); });
    EXPECT_EQ(w.lbltime.caption, std::string(t.left) + " min.") << t.at_seconds;
  }
  EXPECT_EQ(w.caption(), "Practice Test for Mixed Bank - Question  1 of 10 ---  Time Left: 0 min.");
  EXPECT_TRUE(app->dialogs->messages.empty());
  // One second after reaching zero, the time-up message is shown.
  app->clock->advance_ms(1000);
  app->program->dispatch([&w] { w.Timer1_Timer(); });
  EXPECT_EQ(app->dialogs->messages.size(), 1u);
}

TEST_F(TestWindow, AChangeOfTheSystemClockMovesNoExpiry) {
  quest& w = start_test([this](pick_a_quiz& s) {
    tick(s.timeron);
    type(s.timeamount, "1");
  });
  // The timer must follow the monotonic clock and not the wall clock. After 2 s the label still
  // reads a full minute, and after 58 s it reads a tenth of a minute, with no expiry at either
  // time.
  app->clock->set_now({2027, 1, 1, 9, 0, 0});  // the clock set a month on
  app->advance_ms(2000);
  EXPECT_EQ(w.lbltime.caption, " 1 min.");
  app->clock->set_now({2020, 1, 1, 9, 0, 0});  // and years back
  app->advance_ms(56000);
  EXPECT_EQ(w.lbltime.caption, " .1 min.");
  EXPECT_TRUE(app->dialogs->messages.empty());
}

TEST_F(TestWindow, AnUntimedTestKeepsItsCaption) {
  quest& w = start_test();
  // Two timer intervals of 2000 ms pass with no time shown in the caption or the label.
  app->advance_ms(2000);
  app->advance_ms(2000);
  EXPECT_EQ(w.caption(), "Practice Test for Mixed Bank - Question  1 of 10");
  EXPECT_EQ(w.lbltime.caption, "");
}

TEST_F(TestWindow, EachRegularEndCountsOneFinishedTest) {
  // The count under num_times becomes 1 when it is absent, goes from 41 to 42, and starts again at
  // 1 from a value that is not a number.
  for (const auto& [stored, after] : std::vector<std::pair<const char*, const char*>>{
           {nullptr, "1"}, {"41", "42"}, {"many", "1"}}) {
    start();
    if (stored != nullptr) app->settings->save("velto", "46000", "num_times", stored);
    app->click(app->forms().get<Welcome>().Image4[0]);
    press(setup().Command1);
    menu(window().menu_quittest);
    EXPECT_EQ(app->settings->get("velto", "46000", "num_times", ""), after);
  }
}

}  // namespace
}  // namespace pv::testing
