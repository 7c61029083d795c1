// What is published: the whole state the page draws, built as JSON.
#include "web/snapshot.hpp"

#include <cstdio>

#include "platform/dialogs.hpp"
#include "platform/screen.hpp"
#include "platform/vbtext.hpp"
#include "web/snapshot_fields.hpp"

namespace pv {

// Only the low 24 bits are written, as six lower-case hex digits after '#': 0x12FF8000 gives
// "#ff8000". The buffer of 8 holds the '#', the six digits and the terminator.
std::string colour_text(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", c & 0xFFFFFFu);
  return buf;
}

namespace snapshot {

// A key of zero, or a byte of 0x80 or above, gives "" rather than a one-character string; an ASCII
// key comes back upper-cased through ascii_upper.
std::string access_key_text(std::string_view caption) {
  const char key = access_key(caption);
  if (key == 0 || static_cast<unsigned char>(key) >= 0x80) return {};
  return std::string(1, ascii_upper(key));
}

// These names are what the page reads as a control's "kind"; "?" is reached only for a value
// outside the listed enumerators.
const char* kind_name(ControlKind k) {
  switch (k) {
    case ControlKind::CommandButton:
      return "button";
    case ControlKind::Label:
      return "label";
    case ControlKind::TextBox:
      return "text";
    case ControlKind::CheckBox:
      return "check";
    case ControlKind::OptionButton:
      return "option";
    case ControlKind::ListBox:
      return "list";
    case ControlKind::ComboBox:
      return "combo";
    case ControlKind::PictureBox:
      return "picturebox";
    case ControlKind::Image:
      return "image";
    case ControlKind::Frame:
      return "frame";
    case ControlKind::ScrollBar:
      return "scroll";
    case ControlKind::Timer:
      return "timer";
    case ControlKind::Menu:
      return "menu";
    case ControlKind::TabbedDialog:
      return "tabs";
    case ControlKind::Line:
      return "line";
    case ControlKind::WebBrowser:
      return "browser";
  }
  return "?";
}

// The numbers kept are indices into the full control list, so timers and menus are skipped without
// renumbering: controls [button, timer, label] give [0, 2].
std::vector<int> drawn_controls(const Form& f) {
  std::vector<int> drawn;
  const auto& controls = f.controls();
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i]->kind() != ControlKind::Timer && controls[i]->kind() != ControlKind::Menu)
      drawn.push_back(static_cast<int>(i));
  return drawn;
}

// Every control, timers and menus included, maps to its index, so menus and containers are named
// by the same numbers the drawn controls carry.
Positions positions(const Form& f) {
  Positions pos;
  const auto& controls = f.controls();
  for (size_t i = 0; i < controls.size(); ++i) pos[controls[i]] = static_cast<int>(i);
  return pos;
}

}  // namespace snapshot

namespace {

using nlohmann::json;
using namespace snapshot;

json window_json(const Form& f) {
  const Positions pos = positions(f);
  json j = json::object();
  JsonSink s(j);
  window_fields(s, f, pos);
  // Each control object carries its list index i, not its place in this array; the two differ once
  // a timer or menu has been skipped.
  s.array("controls", [&](JsonSink& a) {
    for (const int i : drawn_controls(f))
      a.object(nullptr, [&](JsonSink& o) { control_fields(o, *f.controls()[i], i, pos); });
  });
  return j;
}

json box_json(const DesktopDialogs::OpenBox& b) {
  // An input box has the buttons of an OK and Cancel message box.
  const int style = b.is_input ? vbOKCancel : b.message.style;
  json buttons = json::array();
  for (const BoxButton& button : message_box_buttons(style))
    buttons.push_back({{"caption", button.caption},
                       {"result", button.result},
                       {"accessKey", access_key_text(button.caption)}});
  // defaultButton and cancelResult come from the same style as the buttons, so an input box
  // answers like an OK and Cancel box.
  json box = {{"box", b.id},
              {"input", b.is_input},
              {"buttons", std::move(buttons)},
              {"defaultButton", default_button(style)},
              {"cancelResult", cancel_result(style)}};
  if (b.is_input) {
    box["text"] = b.input.prompt;
    box["title"] = b.input.title;
    box["default"] = b.input.default_text;
  } else {
    box["text"] = b.message.text;
    box["title"] = b.message.title;
    box["style"] = style;
  }
  return box;
}

}  // namespace

json snapshot_rest(const Screen& screen, const DesktopDialogs* dialogs) {
  json boxes = json::array();
  // With no dialogs the boxes stay an empty array, and answered boxes are left out.
  if (dialogs != nullptr) {
    for (const auto& b : dialogs->open_boxes())
      if (!b.answered) boxes.push_back(box_json(b));
  }
  // The screen's size goes out in pixels as floats: a width of 14400 twips at 15 twips per pixel
  // is 960.
  return {{"screen",
           {{"width", screen.width() / static_cast<float>(screen.twips_per_pixel_x())},
            {"height", screen.height() / static_cast<float>(screen.twips_per_pixel_y())}}},
          {"pointer", screen.mouse_pointer},
          {"cursorShown", screen.cursor_count() >= 0},
          {"boxes", std::move(boxes)}};
}

json snapshot_json(const FormRegistry& forms, const Screen& screen, const DesktopDialogs* dialogs) {
  json state = snapshot_rest(screen, dialogs);
  // Windows are added after the other members, in z_order, and only the loaded, visible ones.
  json& windows = state["windows"] = json::array();
  for (const Form* f : forms.z_order())
    if (f->is_loaded() && f->visible()) windows.push_back(window_json(*f));
  return state;
}

}  // namespace pv
