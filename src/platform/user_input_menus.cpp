// The menus of a window: opened, lit and chosen by the mouse, by Alt and an access key or
// F10, and by the arrows, Enter, Space and Escape once open.
#include <algorithm>
#include <cctype>

#include "platform/form.hpp"
#include "platform/user_input.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// The entries a menu shows, separators included.
std::vector<Menu*> shown_entries(const Menu& m) {
  std::vector<Menu*> shown;
  for (Menu* item : m.items)
    if (item->visible) shown.push_back(item);
  return shown;
}

// The entries of a menu's panel that can be lit, in order: the shown ones but separators.
std::vector<Menu*> menu_rows(const Menu& m) {
  std::vector<Menu*> rows = shown_entries(m);
  std::erase_if(rows, [](const Menu* r) { return r->caption == "-"; });
  return rows;
}

bool has_submenu(const Menu& m) {
  return !shown_entries(m).empty();
}

bool access_key_is(const Menu& m, int key_code) {
  return key_code > 0 && key_code < 128 && ascii_upper(access_key(m.caption)) == key_code;
}

}  // namespace

void UserInput::choose_menu(Menu& m) {
  if (m.form() != nullptr && takes_input(*m.form()) && m.available()) m.click();
}

// The window's open menu, first cut back to what the user can still reach: the program
// may have hidden or disabled a menu, or covered the window, since it opened.
OpenMenu& UserInput::current_menu(Form& f) const {
  OpenMenu& m = f.open_menu;
  if (m.open.empty()) return m;
  if (!takes_input(f) || m.open[0]->parent != nullptr || !m.open[0]->available() ||
      !has_submenu(*m.open[0])) {
    m = {};
    return m;
  }
  for (size_t k = 1; k < m.open.size(); ++k)
    if (m.open[k]->parent != m.open[k - 1] || !m.open[k]->available() || !has_submenu(*m.open[k])) {
      m.open.resize(k);
      break;
    }
  if (m.lit != nullptr &&
      (m.lit->parent != m.open.back() || !m.lit->available() || m.lit->caption == "-"))
    m.lit = nullptr;
  return m;
}

void UserInput::click_menu(Menu& m) {
  Form* f = m.form();
  if (f == nullptr || !takes_input(*f) || !m.available()) return;
  const OpenMenu& open = current_menu(*f);
  if (m.parent == nullptr) {
    if (!open.open.empty() && open.open[0] == &m)
      close_menu(*f);
    else
      open_top_menu(*f, m, false);
  } else if (has_submenu(m)) {
    light_menu(m);
  } else {
    close_menu(*f);
    choose_menu(m);
  }
}

void UserInput::light_menu(Menu& m) {
  Form* f = m.form();
  if (f == nullptr || m.parent == nullptr || m.caption == "-" || !takes_input(*f) || !m.available())
    return;
  OpenMenu& open = current_menu(*f);
  const auto level = std::find(open.open.begin(), open.open.end(), m.parent);
  if (level == open.open.end()) return;
  open.open.erase(level + 1, open.open.end());
  open.lit = nullptr;
  if (has_submenu(m))
    open.open.push_back(&m);
  else
    open.lit = &m;
}

void UserInput::close_menu(Form& f) {
  f.open_menu = {};
}

// A menu of the menu bar runs its click handler as it opens, as the desktop's menus do, so
// the handler can set up its entries; opened by a key, its first enabled entry is lit.
void UserInput::open_top_menu(Form& f, Menu& top, bool by_key) {
  f.open_menu = {};
  const bool entries = has_submenu(top);
  if (entries) f.open_menu.open = {&top};
  if (top.on_click || !entries) choose_menu(top);
  if (by_key && !current_menu(f).open.empty()) light_next(f, -1, 1);
}

void UserInput::open_submenu(Form& f, Menu& entry, bool by_key) {
  light_menu(entry);
  if (by_key && current_menu(f).open.back() == &entry) light_next(f, -1, 1);
}

// The next (or previous) enabled menu of the menu bar, going round.
void UserInput::next_top_menu(Form& f, int step) {
  std::vector<Menu*> tops = f.menus();
  std::erase_if(tops, [](const Menu* m) { return !m->visible || !m->enabled; });
  if (tops.empty()) return;
  const auto n = static_cast<std::ptrdiff_t>(tops.size());
  const auto at = std::find(tops.begin(), tops.end(), f.open_menu.open[0]) - tops.begin();
  open_top_menu(f, *tops[static_cast<size_t>(((at + step) % n + n) % n)], true);
}

// Lights the enabled entry of the last panel after `from` in the direction `step`
// (-1 starts from either end), going round.
void UserInput::light_next(Form& f, int from, int step) {
  OpenMenu& open = f.open_menu;
  const std::vector<Menu*> rows = menu_rows(*open.open.back());
  const int n = static_cast<int>(rows.size());
  int start = from < 0 ? (step > 0 ? 0 : n - 1) : from + step;
  for (int k = 0; k < n; ++k) {
    Menu* row = rows[static_cast<size_t>(((start + step * k) % n + n) % n)];
    if (row->enabled) {
      open.lit = row;
      return;
    }
  }
}

// Alt and a menu's access key, or F10, open a menu of the menu bar.
bool UserInput::open_menu_key(Form& f, int key_code, int shift) {
  const bool f10 = key_code == vbKeyF10 && (shift & vbShiftMask) == 0;
  if (!f10 && ((shift & vbAltMask) == 0 || key_code >= 128 || !std::isalnum(key_code)))
    return false;
  for (Menu* top : f.menus())
    if (top->visible && top->enabled && (f10 || access_key_is(*top, key_code))) {
      open_top_menu(f, *top, true);
      return true;
    }
  return false;
}

// The keys of the open menu (see key_down); false when no menu is open and the key opens
// none.
bool UserInput::menu_key(Form& f, int key_code, int shift) {
  OpenMenu& open = current_menu(f);
  if (open.open.empty()) return open_menu_key(f, key_code, shift);
  const std::vector<Menu*> rows = menu_rows(*open.open.back());
  const auto lit_at = std::find(rows.begin(), rows.end(), open.lit);
  const int lit = lit_at == rows.end() ? -1 : static_cast<int>(lit_at - rows.begin());
  Menu* chosen = nullptr;
  switch (key_code) {
    case vbKeyDown:
    case vbKeyUp:
      light_next(f, lit, key_code == vbKeyDown ? 1 : -1);
      return true;
    case vbKeyRight:
      if (open.lit != nullptr && has_submenu(*open.lit))
        open_submenu(f, *open.lit, true);
      else
        next_top_menu(f, 1);
      return true;
    case vbKeyLeft:
    case vbKeyEscape:
      if (open.open.size() > 1) {
        open.lit = open.open.back();
        open.open.pop_back();
      } else if (key_code == vbKeyLeft) {
        next_top_menu(f, -1);
      } else {
        close_menu(f);
      }
      return true;
    case vbKeyReturn:
    case vbKeySpace:
      chosen = open.lit;
      break;
    default:
      for (Menu* row : rows)
        if (row->enabled && access_key_is(*row, key_code)) {
          chosen = row;
          break;
        }
  }
  if (chosen != nullptr && has_submenu(*chosen))
    open_submenu(f, *chosen, true);
  else if (chosen != nullptr)
    click_menu(*chosen);
  return true;
}

}  // namespace pv
