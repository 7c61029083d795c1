// What is published of a window and of each of its controls, written into any sink: the
// JSON the page reads (JsonSink), or the cheap bytes that tell what changed (the keeper's
// KeySink). Engine thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/form.hpp"
#include "platform/web_browser.hpp"
#include "web/snapshot.hpp"

namespace pv::snapshot {

using nlohmann::json;

// The access key of a caption, upper-cased, or "" for none.
std::string access_key_text(std::string_view caption);
const char* kind_name(ControlKind k);

// A colour as the sinks take it: written as "#rrggbb", compared as its number.
struct Colour {
  // The sinks use this number differently: JSON gets only its low 24 bits through colour_text,
  // while KeySink and SameSink compare all 32.
  uint32_t value;
};

using Part = std::shared_ptr<const json>;
// An object kept as its members, each built and shared on its own, so that a change to one
// member leaves the others as they were.
using Members = std::vector<std::pair<const char*, Part>>;

// Writes what the builders below give into a JSON value (an object, or an array when the
// keys are null), or only the members an object's `pick` wants, each on its own.
class JsonSink {
 public:
  // Writes straight into j: a null key appends the value as an array element, and any other key
  // sets an object member.
  explicit JsonSink(json& j) : j_(&j) {}
  // Picking mode: each top-level put, object or array takes the next entry of pick, in call order.
  // A picked value becomes its own shared member in members. Nested values are built whole by a
  // plain sink, so pick applies only at the top level.
  JsonSink(const std::vector<bool>& pick, Members& members) : pick_(&pick), members_(&members) {}
  template <class T>
  void put(const char* key, const T& v) {
    if (wanted()) place(key, json(v));
  }
  void put(const char* key, Colour c) {
    if (wanted()) place(key, colour_text(c.value));
  }
  template <class F>
  void object(const char* key, F&& fill) {
    if (wanted()) nest(key, json::object(), fill);
  }
  template <class F>
  void array(const char* key, F&& fill) {
    if (wanted()) nest(key, json::array(), fill);
  }

 private:
  // next_ moves only while pick_ is set and within its size. With pick {true, false, true} and
  // four puts, the first and third are placed, the second is skipped and the fourth is dropped.
  bool wanted() { return pick_ == nullptr || (next_ < pick_->size() && (*pick_)[next_++]); }
  template <class F>
  void nest(const char* key, json inner, F& fill) {
    JsonSink sink(inner);
    fill(sink);
    place(key, std::move(inner));
  }
  // Members mode comes before j_: in picking mode j_ is null, and every value, named or not, goes
  // to members.
  void place(const char* key, json v) {
    if (members_ != nullptr)
      members_->emplace_back(key, std::make_shared<const json>(std::move(v)));
    else if (key == nullptr)
      j_->push_back(std::move(v));
    else
      (*j_)[key] = std::move(v);
  }
  json* j_ = nullptr;
  const std::vector<bool>* pick_ = nullptr;
  Members* members_ = nullptr;
  size_t next_ = 0;
};

using Positions = std::unordered_map<const Control*, int>;

// Gives -1 for a null control or one not in the map, so a missing parent, focus or lit menu reads
// as -1.
inline int position(const Positions& pos, const Control* c) {
  const auto at = c != nullptr ? pos.find(c) : pos.end();
  return at != pos.end() ? at->second : -1;
}

// The controls a window draws, by their positions in its control list: all but timers
// and menus.
std::vector<int> drawn_controls(const Form& f);
Positions positions(const Form& f);

// Each builder below is written once for any sink S. The keeper relies on every call being made in
// the same order for the same state, since a member's byte mark and its JsonSink pick entry both
// follow call order.
template <class S>
void font_fields(S& s, const Font& f) {
  s.put("name", f.name);
  s.put("size", f.size);
  s.put("bold", f.bold);
  s.put("italic", f.italic);
  s.put("underline", f.underline);
  s.put("strikethrough", f.strikethrough);
}

template <class S>
void list_fields(S& s, const ListBox& l) {
  // selected holds the indices of the selected items, not their text: five items with 1 and 3
  // selected give [1, 3].
  s.array("items", [&](S& a) {
    for (int i = 0; i < l.list_count(); ++i) a.put(nullptr, l.list(i));
  });
  s.array("selected", [&](S& a) {
    for (int i = 0; i < l.list_count(); ++i)
      if (l.selected(i)) a.put(nullptr, i);
  });
  s.put("listIndex", l.list_index());
  s.put("topIndex", l.top_index);
  s.put("multiSelect", l.multi_select);
  s.put("style", l.style);
  s.put("horizontalExtent", l.horizontal_extent);
}

template <class S>
void browser_fields(S& s, const WebBrowser& b) {
  const HtmlDocument& d = b.document;
  // The document goes out as one nested top-level member, so in picking mode a change to any of
  // its fields rebuilds the whole of it.
  s.object("document", [&](S& doc) {
    doc.put("generation", d.generation());
    doc.put("html", d.html());
    doc.put("marksGeneration", d.marks_generation());
    doc.array("fields", [&](S& a) {
      for (const HtmlElement& f : d.fields())
        a.object(nullptr, [&](S& o) {
          o.put("id", f.id);
          o.put("name", f.name);
          o.put("type", f.type);
          o.put("value", f.value);
          o.put("checked", f.checked);
        });
    });
    // Only ids whose handler holds a function are listed, so an id with an empty handler is not
    // sent.
    doc.array("clicks", [&](S& a) {
      for (const auto& [id, handler] : d.click_handlers())
        if (handler) a.put(nullptr, id);
    });
    doc.put("base", b.base_folder);
  });
}

template <class S>
void tabs_fields(S& s, const TabbedDialog& t) {
  // One object per tab, for k from 0 up to tabs() - 1, in tab order.
  s.array("tabs", [&](S& a) {
    for (int k = 0; k < t.tabs(); ++k)
      a.object(nullptr, [&](S& o) {
        o.put("caption", t.tab_caption(k));
        o.put("enabled", t.tab_enabled(k));
        o.put("visible", t.tab_visible(k));
      });
  });
  s.put("tab", t.tab());
  s.put("tabsPerRow", t.tabs_per_row);
}

// What the controls that show text add to their common properties.
template <class S>
void text_kind_fields(S& s, const Control& c) {
  // Each cast relies on kind() naming the control's real type; a kind with no branch here adds
  // nothing.
  if (c.kind() == ControlKind::CommandButton) {
    const auto& b = static_cast<const CommandButton&>(c);
    s.put("default", b.is_default);
    s.put("cancel", b.cancel);
    s.put("style", b.style);
    s.put("picture", b.picture);
  } else if (c.kind() == ControlKind::Label) {
    const auto& l = static_cast<const Label&>(c);
    s.put("alignment", l.alignment);
    s.put("backStyle", l.back_style);
    s.put("borderStyle", l.border_style);
    s.put("autoSize", l.auto_size);
    s.put("wordWrap", l.word_wrap);
  } else if (c.kind() == ControlKind::TextBox) {
    const auto& t = static_cast<const TextBox&>(c);
    s.put("multiLine", t.multi_line);
    s.put("scrollBars", t.scroll_bars);
    s.put("locked", t.locked);
    // Only whether a password character is set goes out; the character itself is never published.
    s.put("password", !t.password_char.empty());
    s.put("maxLength", t.max_length);
    s.put("alignment", t.alignment);
    s.put("borderStyle", t.border_style);
  }
}

// What the pictures, scroll bars and lines add.
template <class S>
void drawn_kind_fields(S& s, const Control& c) {
  if (c.kind() == ControlKind::PictureBox) {
    const auto& p = static_cast<const PictureBox&>(c);
    s.put("picture", p.picture);
    s.put("borderStyle", p.border_style);
  } else if (c.kind() == ControlKind::Image) {
    const auto& m = static_cast<const Image&>(c);
    s.put("picture", m.picture);
    s.put("stretch", m.stretch);
    s.put("borderStyle", m.border_style);
  } else if (c.kind() == ControlKind::ScrollBar) {
    const auto& b = static_cast<const ScrollBar&>(c);
    s.put("vertical", b.vertical);
    s.put("min", b.min);
    s.put("max", b.max);
    s.put("smallChange", b.small_change);
    s.put("largeChange", b.large_change);
    s.put("value", b.value());
  } else if (c.kind() == ControlKind::Line) {
    const auto& l = static_cast<const Line&>(c);
    s.put("x1", l.x1);
    s.put("y1", l.y1);
    s.put("x2", l.x2);
    s.put("y2", l.y2);
    // Wrapped in Colour so that the page gets "#rrggbb" while the keeper compares the number.
    s.put("borderColor", Colour{l.border_color});
    s.put("borderWidth", l.border_width);
  }
}

// What a control of each kind adds to its common properties.
template <class S>
void kind_fields(S& s, const Control& c) {
  // Every enumerator has a case, and timers and menus add nothing, so what a control adds here
  // follows from its kind alone.
  switch (c.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::Label:
    case ControlKind::TextBox:
      text_kind_fields(s, c);
      break;
    case ControlKind::PictureBox:
    case ControlKind::Image:
    case ControlKind::ScrollBar:
    case ControlKind::Line:
      drawn_kind_fields(s, c);
      break;
    case ControlKind::CheckBox:
      s.put("value", static_cast<const CheckBox&>(c).value());
      break;
    case ControlKind::OptionButton:
      s.put("value", static_cast<const OptionButton&>(c).value());
      break;
    case ControlKind::ListBox:
    // A combo box is read as a ListBox, so it publishes the same list members as a list box.
    case ControlKind::ComboBox:
      list_fields(s, static_cast<const ListBox&>(c));
      break;
    case ControlKind::Frame:
      s.put("borderStyle", static_cast<const Frame&>(c).border_style);
      break;
    case ControlKind::TabbedDialog:
      tabs_fields(s, static_cast<const TabbedDialog&>(c));
      break;
    case ControlKind::WebBrowser:
      browser_fields(s, static_cast<const WebBrowser&>(c));
      break;
    case ControlKind::Timer:
    case ControlKind::Menu:
      break;
  }
}

template <class S>
void control_fields(S& s, const Control& c, int i, const Positions& pos) {
  // control is the index i given by the caller, and parent is the container's index or -1; input
  // events name controls by these numbers.
  s.put("control", i);
  s.put("name", c.name());
  s.put("index", c.index());
  s.put("kind", kind_name(c.kind()));
  s.put("parent", position(pos, c.container));
  s.put("page", c.tab_page);
  s.put("left", c.left);
  s.put("top", c.top);
  s.put("width", c.width);
  s.put("height", c.height);
  s.put("visible", c.visible);
  s.put("enabled", c.enabled);
  s.put("caption", c.caption);
  s.put("toolTip", c.tooltip);
  s.put("foreColor", Colour{c.fore_color});
  s.put("backColor", Colour{c.back_color});
  s.put("pointer", c.mouse_pointer);
  s.put("icon", c.mouse_icon);
  s.put("tabIndex", c.tab_index);
  // Each handles flag is true when its handler function is set; handlesKeys is true when either
  // the key press or the key down handler is set.
  s.put("handlesClick", static_cast<bool>(c.on_click));
  s.put("handlesDblClick", static_cast<bool>(c.on_dbl_click));
  s.put("handlesKeys", static_cast<bool>(c.on_key_press) || static_cast<bool>(c.on_key_down));
  s.put("handlesMouseMove", static_cast<bool>(c.on_mouse_move));
  // The font member appears only when has_font is set, so turning it on or off changes the member
  // list, and the keeper then rebuilds the whole control.
  if (c.has_font) s.object("font", [&](S& f) { font_fields(f, c.font); });
  kind_fields(s, c);
}

// Recurses through items, so a submenu's entries nest under it; each entry's control is its list
// index, or -1 when it is not in pos.
template <class S>
void menu_fields(S& s, const Menu& m, const Positions& pos) {
  s.put("control", position(pos, &m));
  s.put("name", m.name());
  s.put("handlesClick", static_cast<bool>(m.on_click));
  s.put("caption", m.caption);
  s.put("accessKey", access_key_text(m.caption));
  s.put("enabled", m.enabled);
  s.put("visible", m.visible);
  s.put("checked", m.checked);
  s.put("shortcut", m.shortcut);
  s.array("items", [&](S& a) {
    for (const Menu* item : m.items) a.object(nullptr, [&](S& o) { menu_fields(o, *item, pos); });
  });
}

// A window's own properties: all but its controls.
template <class S>
void window_fields(S& s, const Form& f, const Positions& pos) {
  s.put("name", f.name());
  s.put("caption", f.caption());
  s.put("left", f.left());
  s.put("top", f.top());
  s.put("width", f.width());
  s.put("height", f.height());
  s.put("frameWidth", f.frame_width());
  s.put("titleHeight", f.title_height());
  s.put("borderStyle", f.border_style);
  s.put("controlBox", f.control_box);
  s.put("minButton", f.min_button);
  s.put("maxButton", f.max_button);
  s.put("windowState", f.window_state());
  s.put("backColor", Colour{f.back_color()});
  s.object("font", [&](S& o) { font_fields(o, f.font); });
  s.put("picture", f.picture);
  s.put("modal", f.modal);
  s.put("topmost", f.topmost);
  s.put("pointer", f.mouse_pointer);
  s.put("keyPreview", f.key_preview);
  // focus is the active control's index, or -1 when there is none.
  s.put("focus", position(pos, f.active_control()));
  s.array("menus", [&](S& a) {
    for (const Menu* m : f.menus())
      if (pos.contains(m)) a.object(nullptr, [&](S& o) { menu_fields(o, *m, pos); });
  });
  // The open menu as the numbers of its menus and of its lit entry.
  s.array("openMenus", [&](S& a) {
    // pos.at cannot throw here because contains was checked first; open menus outside pos are
    // skipped.
    for (const Menu* m : f.open_menu.open)
      if (pos.contains(m)) a.put(nullptr, pos.at(m));
  });
  // -1 when no entry is lit or when the lit one is not in pos.
  s.put("litMenu", position(pos, f.open_menu.lit));
}

}  // namespace pv::snapshot
