/*
 * Carries each user action into the window model, but only after checking that the user could have
 * made it. `takes_input` gates a window on open message boxes and on the topmost modal window.
 * `reachable` extends that check up a control's containers and tab pages. Keys pass through
 * `key_down` in a fixed order: menu keys first, then the window's preview handler, then the
 * focused control's handler, and last `desktop_key`. `desktop_key` presses buttons, moves the
 * focus, or steps option groups, lists, tab pages and scroll bars. The constructor hooks the
 * registry's `shown` callback so a window that is shown focuses its first tab stop.
 * `screen_reported_` marks the first `resize_screen`.
 */
#include "platform/user_input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/dialogs.hpp"
#include "platform/form.hpp"
#include "platform/screen.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// Controls that Enter and Space press: buttons, and picture boxes that answer clicks.
bool pressable(const Control* c) {
  return c != nullptr && (c->kind() == ControlKind::CommandButton ||
                          (c->kind() == ControlKind::PictureBox && c->on_click));
}

// Enter in a multi-line box is left to the box instead of pressing the default button.
bool multi_line_text(const Control* c) {
  return c != nullptr && c->kind() == ControlKind::TextBox &&
         static_cast<const TextBox*>(c)->multi_line;
}

// Replaces the `length` characters of a text box from `at` on with a typed character;
// Backspace deletes them, or the character before.
// Positions come from the page: in 64 bits their sum cannot overflow.
void type_into(TextBox& box, int ascii, int64_t at, int64_t length) {
  // Negative positions from the page count as the start and as an empty selection.
  at = std::max<int64_t>(0, at);
  length = std::max<int64_t>(0, length);
  // Backspace with no selection widens it to the one character before `at`; at the start there is
  // nothing to delete. For example, at 3 with length 0 becomes at 2 with length 1.
  if (ascii == vbKeyBack && length == 0) {
    if (at == 0) return;
    --at;
    length = 1;
  }
  std::string text = box.text();
  // The positions count characters, so they are turned into byte offsets of the UTF-8 text before
  // the replace.
  const size_t from = byte_offset(text, at);
  const size_t to = byte_offset(text, at + length);
  std::string typed;
  // Backspace leaves `typed` empty, so the replace only deletes.
  if (ascii != vbKeyBack) append_utf8(typed, static_cast<char32_t>(ascii));
  text.replace(from, to - from, typed);
  box.set_text(std::move(text));
}

// The shown and enabled tab whose caption has the access key shows its page.
bool show_tab_of_key(TabbedDialog& tabs, char key) {
  // The first matching tab in index order wins; `key` is compared with the upper-cased access key,
  // so callers pass a capital.
  for (int k = 0; k < tabs.tabs(); ++k)
    if (tabs.tab_visible(k) && tabs.tab_enabled(k) &&
        ascii_upper(access_key(tabs.tab_caption(k))) == key) {
      tabs.set_tab(k);
      return true;
    }
  return false;
}

}  // namespace

UserInput::UserInput(FormRegistry& forms, DesktopDialogs* boxes) : forms_(forms), boxes_(boxes) {
  // Focuses the first tab stop of a window as it is shown, unless a handler already set a focus or
  // the window cannot take input.
  forms_.shown = [this](Form& f) {
    if (f.active_control() == nullptr && takes_input(f)) tab_to_next(f, false);
  };
}

UserInput::~UserInput() {
  // The callback captures `this`, so it is cleared before this object goes.
  forms_.shown = nullptr;
}

bool UserInput::box_open() const {
  if (boxes_ == nullptr) return false;
  // Only unanswered boxes block input; answered ones may still be listed.
  return std::any_of(boxes_->open_boxes().begin(), boxes_->open_boxes().end(),
                     [](const DesktopDialogs::OpenBox& b) { return !b.answered; });
}

bool UserInput::takes_input(const Form& f) const {
  if (box_open() || !f.is_loaded() || !f.visible()) return false;
  const Form* modal = nullptr;
  // `z_order` ends with the front window, so the last shown modal window found is the topmost, and
  // only it takes input.
  for (const Form* w : forms_.z_order())
    if (w->is_loaded() && w->visible() && w->modal) modal = w;
  return modal == nullptr || modal == &f;
}

bool UserInput::reachable(const Control& c) const {
  if (c.form() == nullptr || !takes_input(*c.form())) return false;
  // Walks from the control up through its containers; every level must be visible and enabled.
  for (const Control* x = &c; x != nullptr; x = x->container) {
    if (!x->visible || !x->enabled) return false;
    // A control on a page of a tabbed dialog (`tab_page` >= 0) is cut off while another page
    // shows.
    if (x->container != nullptr && x->container->kind() == ControlKind::TabbedDialog &&
        x->tab_page >= 0 && static_cast<const TabbedDialog*>(x->container)->tab() != x->tab_page)
      return false;
  }
  return true;
}

bool UserInput::takes_focus(const Control& c) const {
  // Command buttons and picture boxes that answer clicks take the focus only as tab stops; the
  // listed kinds always do; every other kind never does.
  switch (c.kind()) {
    case ControlKind::CommandButton:
      return c.tab_stop;
    case ControlKind::PictureBox:
      return c.tab_stop && c.on_click;
    case ControlKind::TextBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::ScrollBar:
    case ControlKind::TabbedDialog:
    case ControlKind::WebBrowser:
      return true;
    default:
      return false;
  }
}

void UserInput::focus(Control& c) {
  // Nothing happens for the control that already holds the focus.
  if (reachable(c) && takes_focus(c) && c.form()->active_control() != &c) c.set_focus();
}

void UserInput::click(Control& c) {
  // Menus are checked by `click_menu` rather than by `reachable`.
  if (c.kind() == ControlKind::Menu) {
    click_menu(static_cast<Menu&>(c));
    return;
  }
  if (!reachable(c)) return;
  focus(c);
  switch (c.kind()) {
    case ControlKind::CheckBox: {
      auto& box = static_cast<CheckBox&>(c);
      // Any value but 1, grey included, becomes checked; only checked becomes unchecked.
      box.set_value(box.value() == 1 ? 0 : 1);
      break;
    }
    case ControlKind::OptionButton:
      static_cast<OptionButton&>(c).set_value(true);
      break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::ScrollBar:
    case ControlKind::TabbedDialog:
      // These only take the focus; their own calls carry what the user picks.
      break;
    default:
      c.click();
  }
}

void UserInput::double_click(Control& c) {
  if (reachable(c)) c.fire(c.on_dbl_click);
}

void UserInput::click_item(ListBox& list, int item, int shift) {
  if (!reachable(list) || item < 0 || item >= list.list_count()) return;
  focus(list);
  if (list.kind() == ControlKind::ComboBox) {
    list.caption = list.list(item);  // picking from the list sets the text without a change event
    list.set_list_index(item);
  } else {
    // Only the Shift and Ctrl bits reach the list's selection; Alt is dropped.
    list.click_item(item, shift & (vbShiftMask | vbCtrlMask));
  }
}

void UserInput::double_click_item(ListBox& list, int item) {
  if (!reachable(list) || item < 0 || item >= list.list_count()) return;
  // The item is selected first, so the double-click handler sees it chosen.
  click_item(list, item);
  double_click(list);
}

void UserInput::scroll(ScrollBar& bar, int value) {
  if (!reachable(bar)) return;
  focus(bar);
  // A bar may run with `min` above `max`; the value is clamped either way. For example, with min
  // 100 and max 0, 150 becomes 100.
  const int lo = std::min(bar.min, bar.max), hi = std::max(bar.min, bar.max);
  bar.set_value(std::clamp(value, lo, hi));
}

void UserInput::scroll_list(ListBox& list, int top) {
  // A negative top becomes 0; no upper bound is applied here.
  if (reachable(list)) list.top_index = std::max(0, top);
}

void UserInput::click_tab(TabbedDialog& tabs, int page) {
  if (reachable(tabs)) tabs.click_tab(page);
}

// Buttons, check boxes and option buttons act on their access key; a label or a frame
// passes the focus to the next control in tab order; a tab shows its page.
bool UserInput::press_access_key(Form& f, char key) {
  // Controls are scanned in the window's order, and the first match handles the key.
  for (Control* c : f.controls()) {
    if (c->kind() == ControlKind::Menu || !reachable(*c)) continue;
    // A tabbed dialog answers by its tab captions, not its own caption, and never ends the scan
    // unless a tab matches.
    if (c->kind() == ControlKind::TabbedDialog) {
      if (show_tab_of_key(static_cast<TabbedDialog&>(*c), key)) return true;
      continue;
    }
    if (ascii_upper(access_key(c->caption)) != key) continue;
    switch (c->kind()) {
      case ControlKind::CommandButton:
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        click(*c);
        return true;
      case ControlKind::Label:
      case ControlKind::Frame:
        // A label or frame hands the focus on by tab index.
        focus_after(f, *c);
        return true;
      default:
        break;
    }
  }
  return false;
}

// The focus to the control that follows `c` in tab order.
void UserInput::focus_after(Form& f, const Control& c) {
  Control* next = nullptr;
  // Picks the smallest `tab_index` above `c`'s among focusable, reachable controls; ties keep the
  // window's order. Nothing follows the last control, so here the focus does not go round.
  for (Control* o : f.controls())
    if (o->tab_index > c.tab_index && takes_focus(*o) && reachable(*o) &&
        (next == nullptr || o->tab_index < next->tab_index))
      next = o;
  if (next != nullptr) next->set_focus();
}

// The member pointer picks the flag to test, so one loop serves the default button (Enter) and the
// cancel button (Escape); the first reachable match is clicked.
void UserInput::click_button_where(Form& f, bool CommandButton::*flag) {
  for (Control* c : f.controls())
    if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->*flag &&
        reachable(*c)) {
      click(*c);
      return;
    }
}

void UserInput::key_down(Form& f, int key_code, int shift) {
  // An open menu, or Alt or F10 opening one, takes the key before any handler.
  if (!takes_input(f) || menu_key(f, key_code, shift)) return;
  // Tab moves the focus before any key handler hears of it, as the desktop's does.
  if (key_code == vbKeyTab && (shift & vbAltMask) == 0) {
    desktop_key(f, key_code, shift);
    return;
  }
  // When `key_code` reads 0 after the preview handler, neither the control nor the desktop hears
  // the key.
  if (f.key_preview) f.run_handler([&] { f.Form_KeyDown(key_code, shift); });
  if (key_code == 0) return;
  if (Control* c = f.active_control(); c != nullptr && c->on_key_down)
    c->fire([&] { c->on_key_down(key_code, shift); });
  // Checked again after the control's handler, for the same reason.
  if (key_code != 0) desktop_key(f, key_code, shift);
}

// What the desktop does with a key the handlers left; false when it does nothing.
bool UserInput::desktop_key(Form& f, int key_code, int shift) {
  Control* focused = f.active_control();
  // A focused control that has become unreachable counts as no focus, so Enter falls back to the
  // default button.
  if (focused != nullptr && !reachable(*focused)) focused = nullptr;
  // Only ASCII letters and digits with Alt are access keys; the range check keeps `isalnum` within
  // its defined inputs.
  if ((shift & vbAltMask) != 0 && key_code > 0 && key_code < 128 && std::isalnum(key_code))
    return press_access_key(f, static_cast<char>(key_code));  // letters come as capitals
  // Any other key with Alt does nothing here.
  if ((shift & vbAltMask) != 0) return false;
  switch (key_code) {
    case vbKeyReturn:
      if (multi_line_text(focused)) return false;
      if (pressable(focused))
        click(*focused);
      else
        click_button_where(f, &CommandButton::is_default);
      return true;
    case vbKeyEscape:
      click_button_where(f, &CommandButton::cancel);
      return true;
    case vbKeyTab:
      if ((shift & vbCtrlMask) != 0)
        next_tab_page(f, (shift & vbShiftMask) != 0);
      else
        tab_to_next(f, (shift & vbShiftMask) != 0);
      return true;
    case vbKeySpace:
      // Unlike Enter, Space also presses a focused check box or option button, and it never falls
      // back to the default button.
      if (focused == nullptr || !(pressable(focused) || focused->kind() == ControlKind::CheckBox ||
                                  focused->kind() == ControlKind::OptionButton))
        return false;
      click(*focused);
      return true;
    case vbKeyLeft:
    case vbKeyUp:
      // Left and Up step back; Right and Down step forward.
      return focused != nullptr && arrow_key(*focused, -1);
    case vbKeyRight:
    case vbKeyDown:
      return focused != nullptr && arrow_key(*focused, 1);
    default:
      return false;
  }
}

// The controls that take the focus in tab order, the focus going round.
void UserInput::tab_to_next(Form& f, bool backwards) {
  // Of a group of option buttons only the one set is a stop, or each when none is.
  const auto group_set = [&f](const Control* o) {
    // True when any option button sharing `o`'s container is set.
    return std::any_of(f.controls().begin(), f.controls().end(), [o](const Control* x) {
      return x->kind() == ControlKind::OptionButton && x->container == o->container &&
             static_cast<const OptionButton*>(x)->value();
    });
  };
  std::vector<Control*> order;
  for (Control* c : f.controls()) {
    if (c->kind() == ControlKind::Menu || !c->tab_stop || !takes_focus(*c) || !reachable(*c))
      continue;
    // An unset option button is skipped while another in its group is set, unless it holds the
    // focus, so Tab can still leave it.
    if (c->kind() == ControlKind::OptionButton && !static_cast<OptionButton*>(c)->value() &&
        c != f.active_control() && group_set(c))
      continue;
    order.push_back(c);
  }
  if (order.empty()) return;
  // `stable_sort` keeps the window's order among equal tab indexes.
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->tab_index < b->tab_index; });
  const auto at = std::find(order.begin(), order.end(), f.active_control());
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  // With no focus in the list, forward starts at index 0 (-1 + 1) and backward at the last (0 + n
  // - 1). Adding n - 1 instead of subtracting 1 keeps the modulus non-negative. For example, with
  // n 4 and the focus at 3, forward gives (3 + 1) % 4 = 0.
  std::ptrdiff_t k = at == order.end() ? (backwards ? 0 : -1) : at - order.begin();
  k = (k + (backwards ? n - 1 : 1)) % n;
  focus(*order[static_cast<size_t>(k)]);
}

// The tabbed dialog that holds the focus (or the window's first) shows its next page.
void UserInput::next_tab_page(Form& f, bool backwards) {
  TabbedDialog* tabs = nullptr;
  // The tabbed dialog nearest above the focus wins; otherwise the first reachable one in the
  // window is used.
  for (Control* x = f.active_control(); x != nullptr && tabs == nullptr; x = x->container)
    if (x->kind() == ControlKind::TabbedDialog) tabs = static_cast<TabbedDialog*>(x);
  for (Control* c : f.controls())
    if (tabs == nullptr && c->kind() == ControlKind::TabbedDialog && reachable(*c))
      tabs = static_cast<TabbedDialog*>(c);
  if (tabs == nullptr || !reachable(*tabs) || tabs->tabs() == 0) return;
  const int n = tabs->tabs();
  for (int step = 1; step < n; ++step) {
    // Adding n before the second modulus keeps backward steps in range: page 0 of 3 backwards
    // gives ((0 - 1) % 3 + 3) % 3 = 2. At most n - 1 steps are tried, so the current page is never
    // picked again.
    const int k = ((tabs->tab() + (backwards ? -step : step)) % n + n) % n;
    if (tabs->tab_visible(k) && tabs->tab_enabled(k)) {
      tabs->click_tab(k);
      return;
    }
  }
}

// An arrow key: the next or previous option button of the group (which it sets), item of
// a list, page of a tabbed dialog, or small step of a scroll bar.
bool UserInput::arrow_key(Control& c, int step) {
  if (c.kind() == ControlKind::OptionButton) {
    std::vector<Control*> group;
    for (Control* o : c.form()->controls())
      if (o->kind() == ControlKind::OptionButton && o->container == c.container && reachable(*o))
        group.push_back(o);
    std::stable_sort(group.begin(), group.end(), [](const Control* a, const Control* b) {
      return a->tab_index < b->tab_index;
    });
    const auto at = std::find(group.begin(), group.end(), &c);
    if (at == group.end()) return false;
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    // Clicking the neighbour sets it, going round: the first of 3 with step -1 gives (0 - 1 + 3) %
    // 3 = 2.
    click(*group[static_cast<size_t>(((at - group.begin()) + step + n) % n)]);
    return true;
  }
  if (c.kind() == ControlKind::ListBox) {
    auto& list = static_cast<ListBox&>(c);
    // An empty list takes the arrow and does nothing.
    if (list.list_count() == 0) return true;
    // Clamped at both ends, so a list does not go round; with nothing selected (-1), Down gives 0.
    click_item(list, std::clamp(list.list_index() + step, 0, list.list_count() - 1));
    return true;
  }
  if (c.kind() == ControlKind::TabbedDialog) {
    next_tab_page(*c.form(), step < 0);
    return true;
  }
  if (c.kind() == ControlKind::ScrollBar) {
    auto& bar = static_cast<ScrollBar&>(c);
    // With `max` below `min` the step is reversed, so the arrow keys move the same way either way.
    // For example, with min 10, max 0, small_change 2 and value 6, Right gives 4.
    scroll(bar, bar.value() + (bar.max >= bar.min ? step : -step) * bar.small_change);
    return true;
  }
  return false;
}

void UserInput::mouse_move(Control& c, float x, float y, int button, int shift) {
  if (reachable(c) && c.on_mouse_move) c.fire([&] { c.on_mouse_move(button, shift, x, y); });
}

void UserInput::key_press(Form& f, int key_ascii) {
  // Only the window's preview handler hears a character that no control takes.
  if (takes_input(f) && f.key_preview) f.run_handler([&] { f.Form_KeyPress(key_ascii); });
}

void UserInput::type_char(Control& c, int key_ascii, int at, int length) {
  if (!reachable(c)) return;
  Form& f = *c.form();
  if (f.key_preview) f.run_handler([&] { f.Form_KeyPress(key_ascii); });
  // A preview handler that leaves 0 swallows the character.
  if (key_ascii == 0) return;
  if (c.on_key_press) c.fire([&] { c.on_key_press(key_ascii); });
  // Negative codes, Enter and Escape reach the handlers but never the text.
  if (key_ascii <= 0 || key_ascii == vbKeyReturn || key_ascii == vbKeyEscape) return;
  if (c.kind() == ControlKind::TextBox && !static_cast<TextBox&>(c).locked)
    type_into(static_cast<TextBox&>(c), key_ascii, at, length);
}

void UserInput::type_text(Control& c, std::string text) {
  if (!reachable(c)) return;
  focus(c);
  // A locked text box keeps its text but still takes the focus.
  if (c.kind() == ControlKind::TextBox && !static_cast<TextBox&>(c).locked)
    static_cast<TextBox&>(c).set_text(std::move(text));
  else if (c.kind() == ControlKind::ComboBox)
    static_cast<ComboBox&>(c).set_text(std::move(text));
}

void UserInput::take_marks(WebBrowser& browser, uint64_t generation,
                           std::vector<FieldMark> fields) {
  if (browser.form() == nullptr || !takes_input(*browser.form())) return;
  // Marks made for an older document generation are dropped.
  if (generation == browser.document.generation()) browser.document.take_marks(std::move(fields));
}

void UserInput::click_element(WebBrowser& browser, const std::string& id) {
  if (reachable(browser)) browser.click_element(id);
}

void UserInput::activate(Form& f) {
  if (!takes_input(f)) return;
  const std::vector<Form*> windows = forms_.z_order();
  // Already the front window, so there is no second Activate.
  if (!windows.empty() && windows.back() == &f) return;
  forms_.bring_to_front(f);
  f.run_handler([&] { f.Form_Activate(); });
}

void UserInput::close(Form& f) {
  // Only a window with a control box closes this way.
  if (takes_input(f) && f.control_box) f.unload();
}

void UserInput::set_window_state(Form& f, int state) {
  // States outside normal through maximised, or without the matching button, are ignored.
  if (!takes_input(f) || state < vbNormal || state > vbMaximized) return;
  if ((state == vbMinimized && !f.min_button) || (state == vbMaximized && !f.max_button)) return;
  // Restoring a minimised window returns it to the state it was minimised from, which may be
  // maximised.
  if (state == vbNormal && f.window_state() == vbMinimized) state = f.state_before_minimized();
  f.set_window_state(state);
}

void UserInput::move(Form& f, float left, float top) {
  // Borderless, minimised or maximised windows stay put.
  if (!takes_input(f) || f.border_style == vbBSNone || f.window_state() != vbNormal) return;
  f.move(left, top, f.width(), f.height());
}

void UserInput::size(Form& f, float width, float height) {
  if (!takes_input(f) || f.border_style != vbSizable || f.window_state() != vbNormal) return;
  // Negative sizes become 0, and only a sizable normal window gets here.
  f.move(f.left(), f.top(), std::max(0.0f, width), std::max(0.0f, height));
}

void UserInput::resize_screen(int width_pixels, int height_pixels) {
  Screen& screen = forms_.screen();
  const float old_width = screen.width(), old_height = screen.height();
  // The first report is handled even when the size is unchanged, so windows centred on the assumed
  // size are placed once.
  const bool first = !screen_reported_;
  screen_reported_ = true;
  screen.set_size(width_pixels, height_pixels);
  if (!first && screen.width() == old_width && screen.height() == old_height) return;
  const auto near = [](float a, float b) { return std::fabs(a - b) < 1.0f; };
  for (Form* f : forms_.creation_order()) {
    if (!f->is_loaded()) continue;
    float l = f->normal_left(), t = f->normal_top(), w = f->normal_width(), h = f->normal_height();
    // A window within one unit of covering the whole old screen is stretched to cover the new one.
    if (near(l, 0) && near(t, 0) && near(w, old_width) && near(h, old_height)) {
      w = screen.width();
      h = screen.height();
    } else if (first && near(l, (old_width - w) / 2) && near(t, (old_height - h) / 2)) {
      l = (screen.width() - w) / 2;
      t = (screen.height() - h) / 2;
    }
    f->place_on_new_screen(l, t, w, h);
  }
}

// A box closes the menu that was open when it showed.
void UserInput::answer_box(int id, int result, const std::string& text) {
  // Without message boxes there is nothing to answer, and open menus stay as they are.
  if (boxes_ == nullptr) return;
  for (Form* f : forms_.z_order()) f->open_menu = {};
  boxes_->answer(id, result, text);
}

}  // namespace pv
