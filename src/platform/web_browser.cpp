/*
 * Keeps a page written in pieces, with its parsed form fields and click handlers, and loads files
 * into it as a browser control would. HtmlDocument keeps the HTML text and parses it only when
 * dom() is called after a write. generation_ grows on each clear and each non-empty write;
 * marks_generation_ grows on each set_checked or set_value that succeeds. WebBrowser::navigate
 * reads the page at once but writes it into the document later, on the form's event loop, and
 * drops it if the document's generation has moved in the meantime.
 */
#include "platform/web_browser.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/errors.hpp"
#include "platform/event_loop.hpp"
#include "platform/filesystem.hpp"
#include "platform/form.hpp"
#include "platform/printer.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// How the page and the model know a field: its name, or its id when it has none.
std::string_view field_key(std::string_view id, std::string_view name) {
  return name.empty() ? id : name;
}

// Unchecks the other buttons of the radio button's group.
void check_only(HtmlDom& dom, const HtmlElement& radio) {
  // A radio with an empty name is in no group, so checking it unchecks nothing.
  for (HtmlElement& e : dom.fields)
    if (&e != &radio && e.type == "radio" && e.form == radio.form && e.name == radio.name &&
        !e.name.empty())
      e.checked = false;
}

// "about:blank", "http://..." (a drive letter such as "C:" is not a scheme).
bool has_scheme(std::string_view address) {
  const size_t colon = address.find(':');
  // A colon at index 0 or 1 is no scheme, which keeps "C:\page.htm" a path; so does any character
  // that is not a letter, digit, +, - or ".".
  if (colon == std::string_view::npos || colon < 2) return false;
  const std::string_view scheme = address.substr(0, colon);
  return std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
  });
}

// A browser shows a picture file as a page holding just that picture.
bool names_picture(std::string_view path) {
  const size_t dot = path.find_last_of("./\\");
  // The last dot or slash must be a dot, so "pics.old/readme" has no extension.
  if (dot == std::string_view::npos || path[dot] != '.') return false;
  const std::string ext = lcase(path.substr(dot + 1));
  return ext == "gif" || ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "bmp" ||
         ext == "webp" || ext == "ico";
}

// The page of a picture: its file name, relative to its folder, as an address.
std::string picture_page(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string src;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Other bytes become %XX, so "my pic.png" gives "my%20pic.png"; the address stays relative to
    // the folder that navigate sets.
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      src += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      src += '%';
      src += kHex[u >> 4];
      src += kHex[u & 15];
    }
  }
  return "<html><body style=\"margin:0\"><img src=\"" + src + "\"></body></html>";
}

}  // namespace

// ---- HtmlDocument ----------------------------------------------------------------------

void HtmlDocument::clear() {
  html_.clear();
  dom_ = HtmlDom();
  // An empty DOM matches the empty text; the handlers go with their elements, and the generation
  // bump cancels a waiting navigation.
  dom_current_ = true;
  on_click_.clear();
  ++generation_;
}

void HtmlDocument::open() {
  clear();
  open_ = true;
}

void HtmlDocument::write(std::string_view html) {
  // Writing to a closed document opens and clears it first, even when html is empty.
  if (!open_) open();
  if (html.empty()) return;
  html_ += html;
  dom_current_ = false;
  ++generation_;
}

const HtmlDom& HtmlDocument::dom() const {
  if (!dom_current_) {
    // Reparsing replaces dom_, so pointers and any marks or values set in the previous DOM do not
    // carry over.
    dom_ = parse_html(html_);
    dom_current_ = true;
  }
  return dom_;
}

const HtmlElement* HtmlDocument::element_by_id(std::string_view id) const {
  if (id.empty()) return nullptr;
  const auto first = [&](const std::vector<HtmlElement>& list) -> const HtmlElement* {
    const auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
  };
  const HtmlElement* field = first(dom().fields);
  const HtmlElement* other = first(dom().elements);
  if (field == nullptr || other == nullptr) return field != nullptr ? field : other;
  // When both a field and another element carry the id, the one that comes earlier in the page
  // wins.
  return field->position < other->position ? field : other;
}

const HtmlElement* HtmlDocument::field(const FieldRef& ref) const {
  const HtmlDom& d = dom();
  const auto named = [&](const HtmlForm& f) { return f.name == ref.form; };
  // The form is looked up by name first and only then by a non-empty id; its index in forms is
  // what each field's form holds.
  auto form = std::find_if(d.forms.begin(), d.forms.end(), named);
  if (form == d.forms.end())
    form = std::find_if(d.forms.begin(), d.forms.end(),
                        [&](const HtmlForm& f) { return !f.id.empty() && f.id == ref.form; });
  if (form == d.forms.end()) return nullptr;
  const int owner = static_cast<int>(form - d.forms.begin());
  size_t seen = 0;
  // ref.index counts matches from 0 within the form, by name or id: index 1 gives the second,
  // since seen++ compares the count before it grows.
  for (const HtmlElement& e : d.fields)
    if (e.form == owner && (e.name == ref.name || e.id == ref.name) && seen++ == ref.index)
      return &e;
  return nullptr;
}

HtmlElement* HtmlDocument::find_field(const FieldRef& ref) {
  // The lookup is in the const field(); casting away const is valid because this object is not
  // const.
  return const_cast<HtmlElement*>(std::as_const(*this).field(ref));
}

std::optional<bool> HtmlDocument::checked(const FieldRef& ref) const {
  const HtmlElement* e = field(ref);
  if (e == nullptr) return std::nullopt;
  return e->checked;
}

std::optional<std::string> HtmlDocument::value(const FieldRef& ref) const {
  const HtmlElement* e = field(ref);
  if (e == nullptr) return std::nullopt;
  return e->value;
}

bool HtmlDocument::set_checked(const FieldRef& ref, bool on) {
  HtmlElement* e = find_field(ref);
  if (e == nullptr || !e->holds_mark()) return false;
  e->checked = on;
  // Only checking a radio touches its group; unchecking leaves the others alone. generation_ is
  // not bumped, so a waiting navigation survives.
  if (on && e->type == "radio") check_only(dom_, *e);
  ++marks_generation_;
  return true;
}

bool HtmlDocument::set_value(const FieldRef& ref, std::string text) {
  HtmlElement* e = find_field(ref);
  if (e == nullptr) return false;
  // The text passes through field_value with the field's type before it is stored.
  e->value = field_value(e->type, std::move(text));
  ++marks_generation_;
  return true;
}

void HtmlDocument::take_marks(const std::vector<FieldMark>& marks) {
  // Called for its parse, so dom_ is current before its fields are taken by address.
  dom();
  std::vector<HtmlElement>& fields = dom_.fields;
  std::map<std::string_view, std::vector<HtmlElement*>> ours;
  // Fields that share a key are listed in page order; the n-th mark with a key goes to the n-th
  // field with it, so the third mark named "q1" fills the third "q1" field.
  for (HtmlElement& e : fields) ours[field_key(e.id, e.name)].push_back(&e);
  std::map<std::string_view, size_t> seen;
  for (const FieldMark& m : marks) {
    const std::string_view key = field_key(m.id, m.name);
    const size_t position = seen[key]++;
    const auto it = ours.find(key);
    if (it == ours.end() || position >= it->second.size()) continue;
    HtmlElement& e = *it->second[position];
    if (e.type != m.type) continue;  // the page and the model disagree on this field
    if (e.holds_mark())
      e.checked = m.checked;
    else
      e.value = field_value(e.type, m.value);
  }
  keep_last_checked(dom_);
}

bool HtmlDocument::set_on_click(std::string_view id, Handler handler) {
  // Handlers attach only to an id in the current page, and clear() drops them, so each new page
  // needs them set again.
  if (element_by_id(id) == nullptr) return false;
  if (handler) {
    on_click_.insert_or_assign(std::string(id), std::move(handler));
  } else if (const auto it = on_click_.find(id); it != on_click_.end()) {
    on_click_.erase(it);
  }
  return true;
}

// ---- WebBrowser ------------------------------------------------------------------------

void WebBrowser::navigate(const FileSystem& files, std::string_view address) {
  // The folder starts as the current base folder and is replaced only when a file's folder is
  // found.
  Navigation n{std::string(address), {}, base_folder, document.generation()};
  const bool file_address = iequals(address.substr(0, 7), "file://");
  const std::string_view path = file_address ? address.substr(7) : address;
  // Only file addresses and plain paths are read; any other scheme gives an empty page.
  if (file_address || !has_scheme(address)) {
    try {
      if (names_picture(path))
        n.text = picture_page(path);
      else if (files.exists(path))
        n.text = files.read_all(path);
      // When resolve or a read throws, this line is skipped and the old base folder stays.
      n.folder = folder_of(files.resolve(path));
    } catch (const RuntimeError&) {
      n.text.clear();  // an unreadable file shows as an empty page
    }
  }
  navigation_ = std::move(n);
  if (form() == nullptr) return complete_navigation();
  // The weak pointer lets the posted task see whether alive_ still exists before it touches this
  // browser.
  form()->forms().loop().post([this, alive = std::weak_ptr<char>(alive_)] {
    if (!alive.expired()) complete_navigation();
  });
}

bool WebBrowser::busy() const {
  // Busy only while a navigation waits and nothing has cleared or written the document since it
  // began.
  return navigation_ && navigation_->generation == document.generation();
}

void WebBrowser::complete_navigation() {
  if (!busy()) {
    navigation_.reset();
    return;
  }
  // The navigation is taken out before any event fires, so a handler that calls navigate starts a
  // fresh one.
  Navigation n = std::move(*navigation_);
  navigation_.reset();
  // A form that is not loaded drops the page.
  if (form() != nullptr && !form()->is_loaded()) return;
  document.open();
  document.write(n.text);
  document.close();
  base_folder = std::move(n.folder);
  location_ = std::move(n.address);
  fire(on_navigate_complete);
  fire(on_document_complete);
}

void WebBrowser::click_element(const std::string& id) {
  const auto& handlers = document.click_handlers();
  const auto it = handlers.find(id);
  if (it == handlers.end()) return;
  // An open() from inside the handler reaches clear(), which empties on_click_; the copy keeps the
  // callable alive while it runs.
  const Handler handler = it->second;  // the handler may rewrite the document
  fire(handler);
}

void WebBrowser::print(Printer& printer) const {
  printer.print_page({document.html(), base_folder});
}

}  // namespace pv
