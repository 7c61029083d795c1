/*
 * Checks that snapshot_json turns the open forms, the screen and the open message boxes into one
 * JSON tree, and that SnapshotKeeper sends only the differences between successive trees. The
 * first tests read single members of a fresh snapshot: window geometry and colours, controls with
 * their state, containers, menus, a browser control's document, hidden windows and open boxes.
 * Boxes are only open while msgbox or inputbox is running, so those tests take the snapshot and
 * answer the box from inside m.loop.idle. The keeper tests apply each update's change list to a
 * copy of the first tree with apply() and compare the result with a full snapshot.
 */
#include "web/snapshot.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "web/page_patch.hpp"
#include "web/sample_form.hpp"

namespace pv::testing {
namespace {

using nlohmann::json;

// Returns a pointer into the window's "controls" array, or nullptr, so a test can assert that a
// control is absent (timers, menu entries) as well as read one; the first control with the name
// wins.
const json* control_named(const json& window, const std::string& name) {
  for (const json& c : window["controls"])
    if (c["name"] == name) return &c;
  return nullptr;
}

TEST(Snapshot, DrawsTheVisibleWindowsWithTheirControlsAndState) {
  SampleModel m;
  SampleForm& f = m.form();
  // State is set through setters and a screen member before the snapshot, so each expectation
  // below shows that the snapshot reads live state rather than defaults.
  f.sound.set_value(1);
  f.list.set_selected(2, true);
  f.tabs.set_tab(1);
  m.screen.mouse_pointer = vbHourglass;

  const json s = snapshot_json(m.forms, m.screen, &m.dialogs);
  EXPECT_EQ(s["pointer"], vbHourglass);
  EXPECT_EQ(s["screen"]["width"], 1920);
  ASSERT_EQ(s["windows"].size(), 1u);
  const json& w = s["windows"][0];
  EXPECT_EQ(w["name"], "Sample");
  EXPECT_EQ(w["caption"], "Sample Window");
  EXPECT_EQ(w["left"], 1500);
  EXPECT_EQ(w["width"], 6000);
  EXPECT_EQ(w["frameWidth"], 60);  // 4 pixels
  EXPECT_EQ(w["titleHeight"], 300);
  EXPECT_EQ(w["backColor"], "#ece9d8");

  const json* sound = control_named(w, "chk_sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ((*sound)["kind"], "check");
  EXPECT_EQ((*sound)["value"], 1);
  EXPECT_EQ((*sound)["caption"], "&Sound");
  EXPECT_EQ((*sound)["control"], 2);
  EXPECT_EQ((*sound)["left"], 120);
  EXPECT_EQ((*control_named(w, "lst_items"))["selected"], json::array({2}));
  EXPECT_EQ((*control_named(w, "lst_items"))["items"][3], "delta");
  const json& tabs = *control_named(w, "SSTab1");
  EXPECT_EQ(tabs["tab"], 1);
  EXPECT_EQ(tabs["tabs"][1]["caption"], "&More");
  // Controls know their container: by position in the window's list.
  EXPECT_EQ((*control_named(w, "chk_more"))["parent"], tabs["control"]);
  EXPECT_EQ((*control_named(w, "chk_more"))["page"], 1);
  // The number is the frame's position in the window's control list, so it depends on the order in
  // which SampleForm adds its controls and moves if that order changes.
  EXPECT_EQ((*control_named(w, "lbl_in_frame"))["parent"], 10);
  EXPECT_EQ((*control_named(w, "opt_mode"))["index"], 0);
  // Timers are never drawn; menus come as a tree with their check marks.
  EXPECT_EQ(control_named(w, "tmr_tick"), nullptr);
  EXPECT_EQ(control_named(w, "mnu_exit"), nullptr);
  ASSERT_EQ(w["menus"].size(), 1u);
  EXPECT_EQ(w["menus"][0]["caption"], "&File");
  EXPECT_EQ(w["menus"][0]["accessKey"], "F");
  EXPECT_EQ(w["menus"][0]["items"][0]["accessKey"], "X");
  // An entry whose caption has no access key still carries the member, as an empty string.
  EXPECT_EQ(w["menus"][0]["items"][1]["accessKey"], "");
  EXPECT_EQ(w["menus"][0]["items"][0]["checked"], true);
  EXPECT_EQ(w["menus"][0]["items"][1]["visible"], false);
  // No menu is open; an open one comes as the numbers of its menus and its lit entry.
  EXPECT_EQ(w["openMenus"], json::array());
  EXPECT_EQ(w["litMenu"], -1);
  // Opening the menu changes no control, so a second snapshot is needed; both members then hold
  // control numbers taken from the menu tree, never names.
  f.open_menu = {{&f.file_menu}, &f.exit_item};
  const json after = snapshot_json(m.forms, m.screen, &m.dialogs);
  const json& open = after["windows"][0];
  EXPECT_EQ(open["openMenus"], json::array({open["menus"][0]["control"]}));
  EXPECT_EQ(open["litMenu"], open["menus"][0]["items"][0]["control"]);
}

// The radio button is unchecked after the markup is written: "html" keeps the written text with
// its checked attribute, while "fields" carries the live state (false). The dialogs pointer may be
// null when no boxes are wanted.
TEST(Snapshot, CarriesTheDocumentOfABrowserControl) {
  SampleModel m;
  WebBrowser& web = m.form().web;
  web.document.open();
  web.document.write("<p id=q>Which?</p><form name=f><input type=radio name=r checked>");
  web.document.set_checked({"f", "r"}, false);
  web.document.set_on_click("q", [] {});
  web.base_folder = "/media/";
  const json s = snapshot_json(m.forms, m.screen, nullptr);
  const json& doc = (*control_named(s["windows"][0], "web_page"))["document"];
  EXPECT_EQ(doc["html"], "<p id=q>Which?</p><form name=f><input type=radio name=r checked>");
  EXPECT_EQ(doc["marksGeneration"], web.document.marks_generation());
  ASSERT_EQ(doc["fields"].size(), 1u);
  EXPECT_EQ(
      doc["fields"][0],
      json({{"id", ""}, {"name", "r"}, {"type", "radio"}, {"value", "on"}, {"checked", false}}));
  EXPECT_EQ(doc["generation"], web.document.generation());
  // Only the id that has a click handler is listed.
  EXPECT_EQ(doc["clicks"], json::array({"q"}));
  EXPECT_EQ(doc["base"], "/media/");
}

// A hidden form drops out of "windows" entirely rather than appearing with a hidden flag.
TEST(Snapshot, HiddenWindowsAreLeftOutAndOpenBoxesAreIn) {
  SampleModel m;
  m.form().hide();
  json s = snapshot_json(m.forms, m.screen, &m.dialogs);
  EXPECT_TRUE(s["windows"].empty());

  // inputbox does not return until the box is answered. The idle hook takes the snapshot first and
  // only then answers, because answering closes the box and a later snapshot would have no
  // "boxes".
  m.loop.idle = [&] {
    s = snapshot_json(m.forms, m.screen, &m.dialogs);
    m.dialogs.answer(m.dialogs.open_boxes()[0].id, vbOK, "typed");
  };
  EXPECT_EQ(m.dialogs.inputbox("Your name?", "Name", "STUDENT"), "typed");
  ASSERT_EQ(s["boxes"].size(), 1u);
  EXPECT_EQ(s["boxes"][0]["input"], true);
  EXPECT_EQ(s["boxes"][0]["buttons"].size(), 2u);  // OK and Cancel
  EXPECT_EQ(s["boxes"][0]["cancelResult"], vbCancel);
  EXPECT_EQ(s["boxes"][0]["text"], "Your name?");
  EXPECT_EQ(s["boxes"][0]["default"], "STUDENT");
}

// What the page draws of a box: its buttons in order with their answers and access keys,
// the one with the focus, and what Escape answers.
TEST(Snapshot, BoxesCarryTheirButtonsTheirDefaultAndWhatEscapeAnswers) {
  // Each button is written as caption=result followed by its access key, so one string checks
  // order, answers and keys together.
  struct Case {
    int style;
    const char* buttons;
    int default_button;
    int cancel;
  };
  // Adding 256 makes the second button the default and 512 the third; with only two buttons, 512
  // falls to the last one (1). Escape answers 0 where there is no Cancel button, except for OK
  // alone, where it answers OK. Style 7 is drawn as OK alone.
  const Case cases[] = {
      {vbOKOnly, "OK=1", 0, vbOK},
      {vbOKCancel + vbQuestion, "OK=1 Cancel=2", 0, vbCancel},
      {vbAbortRetryIgnore + 512, "&Abort=3A &Retry=4R &Ignore=5I", 2, 0},
      {vbYesNoCancel + 256, "&Yes=6Y &No=7N Cancel=2", 1, vbCancel},
      {vbYesNo + 512, "&Yes=6Y &No=7N", 1, 0},  // no third button: the last one
      {vbRetryCancel, "&Retry=4R Cancel=2", 0, vbCancel},
      {7, "OK=1", 0, vbOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    SampleModel m;
    json box;
    // Whatever the style, the hook answers vbOK; only the snapshot taken while the box was open is
    // checked.
    m.loop.idle = [&] {
      box = snapshot_json(m.forms, m.screen, &m.dialogs)["boxes"][0];
      m.dialogs.answer(m.dialogs.open_boxes()[0].id, vbOK);
    };
    m.dialogs.msgbox("Sure?", c.style, "Question");
    std::string buttons;
    for (const json& b : box["buttons"])
      buttons += (buttons.empty() ? "" : " ") + b["caption"].get<std::string>() + "=" +
                 std::to_string(b["result"].get<int>()) + b["accessKey"].get<std::string>();
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(box["defaultButton"], c.default_button);
    EXPECT_EQ(box["cancelResult"], c.cancel);
    EXPECT_EQ(box["style"], c.style);
  }
}

// A second form, so that steps can open, reorder and close windows; add_all lists its two controls
// in the window's controls.
class SecondForm final : public Form {
 public:
  explicit SecondForm(FormRegistry& forms) : Form(forms, "Second") { add_all(text, close); }
  Label text{"lbl_text"};
  CommandButton close{"cmd_close"};
};

// The kept state through a run of changes: each update's changes turn the page's state
// into the whole state, which the kept tree and its text hold too, and each change is only
// as big as what changed, however it was made (a setter, a member written, a window shown).
TEST(SnapshotKeeper, SendsOnlyWhatChangedAndAddsUpToTheWholeState) {
  SampleModel m;
  // The factory lets m.forms.get<SecondForm>() supply the form in later steps.
  m.forms.define<SecondForm>([&m] { return std::make_unique<SecondForm>(m.forms); });
  SampleForm& f = m.form();
  SnapshotKeeper keeper;
  // The part of the state that is not windows (screen, pointer, boxes), plus an optional notice;
  // the keeper compares it together with the forms.
  const auto rest = [&](const char* notice = nullptr) {
    json r = snapshot_rest(m.screen, &m.dialogs);
    if (notice != nullptr) r["notice"] = notice;
    return r;
  };
  // The first update has nothing earlier to compare with, so it returns null instead of a change
  // list, and the starting page is taken from keeper.tree().
  EXPECT_TRUE(keeper.update(m.forms, rest()).is_null());
  json page = keeper.tree();
  struct Step {
    const char* what;
    std::function<void()> change;
    // The changes expected: their count and the path of the first ("" for none).
    size_t changes;
    const char* first;
    const char* notice = nullptr;
  };
  const Step steps[] = {
      {"nothing", [] {}, 0, ""},
      {"a check box ticked", [&] { f.sound.set_value(1); }, 1,
       R"(["windows",0,"controls",2,"value"])"},
      {"a caption written directly", [&] { f.name_label.caption = "&Who:"; }, 1,
       R"(["windows",0,"controls",3,"caption"])"},
      {"a page written",
       [&] {
         f.web.document.open();
         f.web.document.write("<p>1.) Which?</p>");
       },
       2, R"(["windows",0,"controls",13,"document","generation"])"},
      {"a control gains a member", [&] { f.web.has_font = true; }, 1,
       R"(["windows",0,"controls",13])"},
      {"a font made bold", [&] { f.ok.font.bold = true; }, 1,
       R"(["windows",0,"controls",0,"font","bold"])"},
      {"the window's caption", [&] { f.set_caption("Renamed"); }, 1, R"(["windows",0,"caption"])"},
      {"a menu entry unchecked", [&] { f.exit_item.checked = false; }, 1,
       R"(["windows",0,"menus",0,"items",0,"checked"])"},
      {"a second window opens", [&] { m.forms.get<SecondForm>().show(); }, 1, R"(["windows"])"},
      {"a control of each",
       [&] {
         m.forms.get<SecondForm>().text.caption = "Incorrect.";
         f.bar.set_value(4);
       },
       2, R"(["windows",0,"controls",12,"value"])"},
      {"the first comes to the front",
       [&] {
         f.hide();
         f.show();
       },
       1, R"(["windows"])"},
      {"the second closes", [&] { m.forms.get<SecondForm>().unload(); }, 1, R"(["windows"])"},
      {"a notice shown", [] {}, 1, "[]", "Cannot write the log."},
      {"the screen's pointer", [&] { m.screen.mouse_pointer = vbHourglass; }, 1, R"(["pointer"])",
       "Cannot write the log."},
      {"every window hidden", [&] { f.hide(); }, 1, R"(["windows"])", "Cannot write the log."},
  };
  // After each step the patched page, the keeper's own tree and the text from its writer must all
  // equal a fresh full snapshot, so the changes, the kept tree and the kept text cannot drift
  // apart.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    const json changes = keeper.update(m.forms, rest(s.notice));
    ASSERT_TRUE(changes.is_array());
    ASSERT_EQ(changes.size(), s.changes) << changes.dump();
    if (s.changes > 0) {
      EXPECT_EQ(changes[0][0].dump(), s.first);
    }
    apply(page, changes);
    json whole = snapshot_json(m.forms, m.screen, &m.dialogs);
    if (s.notice != nullptr) whole["notice"] = s.notice;
    EXPECT_EQ(page, whole);
    EXPECT_EQ(keeper.tree(), whole);
    EXPECT_EQ(json::parse(keeper.writer()()), whole);
  }
}

// A window's or a control's bytes are read against the last ones member by member, up to
// the first that differs: a change anywhere is found, inside a nested object or after one,
// in a text's length alone or in one byte of a number, and what is found unchanged stays so.
TEST(SnapshotKeeper, FindsAChangeWhereverItLies) {
  SampleModel m;
  SampleForm& f = m.form();
  SnapshotKeeper keeper;
  const auto rest = [&] { return snapshot_rest(m.screen, &m.dialogs); };
  EXPECT_TRUE(keeper.update(m.forms, rest()).is_null());
  json page = keeper.tree();
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"bytes moved from one item to the next",
       [&] {
         // Moves a byte across the boundary between two items, so that only a comparison
         // respecting each item's bounds sees the change.
         f.list.set_list(0, "alph");
         f.list.set_list(1, "abeta");
       }},
      {"a tab's caption, nested twice", [&] { f.tabs.set_tab_caption(1, "&Mire"); }},
      {"a member after the nested tabs", [&] { f.tabs.set_tab(1); }},
      {"the last entry of a menu", [&] { f.hidden_item.caption = "Hiddem"; }},
      {"an item less", [&] { f.list.remove_item(3); }},
      {"an item more", [&] { f.list.add_item("epsilon"); }},
      {"a font's size by a fraction", [&] { f.ok.font.size = 8.5f; }},
      {"a member after the font", [&] { f.ok.cancel = true; }},
      {"a window's font", [&] { f.font.italic = true; }},
      {"an entry of a window's menu", [&] { f.exit_item.checked = false; }},
  };
  for (const auto& [what, change] : steps) {
    SCOPED_TRACE(what);
    change();
    const json changes = keeper.update(m.forms, rest());
    ASSERT_TRUE(changes.is_array());
    EXPECT_FALSE(changes.empty());
    apply(page, changes);
    EXPECT_EQ(page, snapshot_json(m.forms, m.screen, &m.dialogs));
    // A second update right after the first must report an empty array, not null, which shows the
    // keeper stored the new bytes and finds nothing more.
    EXPECT_EQ(keeper.update(m.forms, rest()), json::array());
  }
}

}  // namespace
}  // namespace pv::testing
