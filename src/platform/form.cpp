/*
 * Implements windows and their registry. A Form moves from Unloaded through Loading and Loaded to
 * Unloading and Discarded, and most setters first auto-load it, which runs Form_Load. Every
 * handler runs through run_handler, which counts the handlers running. The registry frees a
 * discarded form only when its count is zero, and it checks this whenever the event loop reports
 * an outermost pass ended. A modal show runs a nested event loop until the form hides or is
 * discarded, and the geometry code keeps the title bar within reach on the screen.
 */
#include "platform/form.hpp"

#include <algorithm>

#include "platform/errors.hpp"
#include "platform/event_loop.hpp"
#include "platform/scope_guard.hpp"
#include "platform/screen.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// Along one side: a window no larger than the screen lies whole on it.
float whole_on_screen(float at, float size, float screen_size) {
  // Only a window that fits is pulled onto the screen: a 3000-wide window at 7000 on a 9000-wide
  // screen moves to 6000, while one wider than the screen keeps its position.
  return size <= screen_size ? std::clamp(at, 0.0f, screen_size - size) : at;
}

}  // namespace

Form::Form(FormRegistry& forms, std::string name) : forms_(forms), name_(std::move(name)) {}

bool Form::is_loaded() const {
  return state_ == FormState::Loading || state_ == FormState::Loaded ||
         state_ == FormState::Unloading;
}

EventLoop& Form::loop() const {
  return forms_.loop();
}
Screen& Form::screen() const {
  return forms_.screen();
}

void Form::add(Control& c) {
  c.attach(*this);
  controls_.push_back(&c);
}

std::vector<Menu*> Form::menus() const {
  std::vector<Menu*> top;
  for (Control* c : controls_)
    if (c->kind() == ControlKind::Menu && static_cast<Menu*>(c)->parent == nullptr)
      top.push_back(static_cast<Menu*>(c));
  return top;
}

// Follows one access key per menu level: "FO" finds the top menu whose key is F, then the item
// under it whose key is O. Case is ignored; an unavailable menu, or a caption without an access
// key, never matches; an empty key string returns nullptr.
Menu* Form::menu_for_keys(std::string_view keys) const {
  const auto matches = [](const Menu* m, char key) {
    const char k = access_key(m->caption);
    return m->available() && k != 0 &&
           lcase(std::string_view(&k, 1)) == lcase(std::string_view(&key, 1));
  };
  Menu* found = nullptr;
  std::vector<Menu*> level = menus();
  for (char key : keys) {
    found = nullptr;
    for (Menu* m : level)
      if (matches(m, key)) {
        found = m;
        break;
      }
    if (found == nullptr) return nullptr;
    level = found->items;
  }
  return found;
}

void Form::run_handler(const std::function<void()>& handler) {
  ++handlers_running_;
  // The guard decrements the count even when the handler throws, so a raised error does not keep
  // the form from being collected.
  const auto done = on_scope_exit([this] { --handlers_running_; });
  handler();
}

bool Form::auto_load() {
  // A discarded form never loads again; false also when the form ends up discarded after loading,
  // so the caller does nothing more.
  if (state_ == FormState::Discarded) return false;
  if (state_ == FormState::Unloaded) load();
  return state_ != FormState::Discarded;
}

void Form::hold_minimum_size(float min_width, float min_height) {
  skip([&] {
    if (height() < min_height) set_height(min_height);
  });
  skip([&] {
    if (width() < min_width) set_width(min_width);
  });
}

void Form::load() {
  if (state_ != FormState::Unloaded) return;
  state_ = FormState::Loading;
  if (forms_.trace) forms_.trace("load", name_);
  // A load that fails still leaves the window loaded, as the runtime does.
  const auto loaded = on_scope_exit([this] {
    if (state_ == FormState::Loading) state_ = FormState::Loaded;
  });
  run_handler([this] { Form_Load(); });
}

void Form::unload() {
  // Only a fully loaded form unloads, so calling unload from Form_Load or from within Form_Unload
  // has no effect.
  if (state_ != FormState::Loaded) return;
  state_ = FormState::Unloading;
  if (forms_.trace) forms_.trace("unload", name_);
  int cancel = 0;
  {
    // If Form_Unload raises, the form goes back to Loaded and the error propagates; a non-zero
    // cancel set by the handler also keeps it loaded.
    const auto stays_loaded = on_scope_failure([this] { state_ = FormState::Loaded; });
    run_handler([&] { Form_Unload(cancel); });
  }
  if (cancel != 0) {
    state_ = FormState::Loaded;
    return;
  }
  // The registry takes the form out of the creation and z orders, but the object lives on until
  // collect finds none of its handlers running.
  visible_ = false;
  state_ = FormState::Discarded;
  forms_.discard(*this);
}

void Form::show(bool as_modal) {
  if (!auto_load()) return;
  modal = as_modal;
  set_visible(true);
  // Handlers run by showing may discard the form, and then there is nothing to wait on. modal is
  // cleared only when the nested loop returns normally.
  if (as_modal && state_ != FormState::Discarded) {
    loop().run_until([this] { return !visible_ || state_ == FormState::Discarded; });
    modal = false;
  }
}

void Form::set_visible(bool on) {
  if (!auto_load()) return;
  if (on == visible_) return;
  visible_ = on;
  if (!on) open_menu = {};
  if (on) {
    // The order on show is: raise in z order, a first Form_Resize once per form, then
    // Form_Activate and the shown callback, each skipped when an earlier handler hid the form.
    forms_.bring_to_front(*this);
    if (!resized_once_) {
      resized_once_ = true;
      run_handler([this] { Form_Resize(); });
    }
    if (visible_) run_handler([this] { Form_Activate(); });
    if (visible_ && forms_.shown) forms_.shown(*this);
  }
}

void Form::set_caption(std::string text) {
  if (!auto_load()) return;
  caption_ = std::move(text);
}

// The desktop keeps a window's title bar where the mouse can reach it: its top edge on
// the screen and a stretch of the bar across.
void Form::keep_reachable(float& l, float& t, float w) const {
  const Screen& s = screen();
  // reach is kReachablePixels in twips. The top is clamped so that at least the bar's depth stays
  // above the screen's bottom. Horizontally, at least `reach` of the window, or all of it when
  // narrower, stays on the screen's left side, and the left edge stays at least `reach` in from
  // the right.
  const float reach = kReachablePixels * static_cast<float>(s.twips_per_pixel_x());
  // The title bar lies below the frame's top edge: both stay on the screen.
  const float bar = std::max(frame_width() + title_height(), reach / 2);
  t = std::clamp(t, 0.0f, std::max(0.0f, s.height() - bar));
  l = std::clamp(l, std::min(reach, w) - w, std::max(0.0f, s.width() - reach));
}

float Form::left() const {
  // While maximized, the stored geometry is kept but reported as the screen's, so going back to
  // normal restores it.
  return window_state_ == vbMaximized ? 0.0f : left_;
}

float Form::top() const {
  return window_state_ == vbMaximized ? 0.0f : top_;
}

float Form::width() const {
  return window_state_ == vbMaximized ? screen().width() : width_;
}

float Form::height() const {
  return window_state_ == vbMaximized ? screen().height() : height_;
}

void Form::move(float l, float t, float w, float h) {
  if (!auto_load()) return;
  // Moving a minimized or maximized form raises 384, and negative sizes raise 380, both before
  // anything changes.
  if (window_state_ != vbNormal) raise_error(384);
  if (w < 0 || h < 0) raise_error(380);
  // A resize is judged against the stored size, before keep_reachable moves the position; a pure
  // move runs no handler.
  const bool resized = w != width_ || h != height_;
  keep_reachable(l, t, w);
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  if (resized) {
    resized_once_ = true;
    run_handler([this] { Form_Resize(); });
  }
}

// The window is first pulled whole onto the new screen when it fits. A normal window then goes
// through move; otherwise the stored geometry is set directly, and only a maximized form, whose
// reported size follows the screen, gets Form_Resize.
void Form::place_on_new_screen(float l, float t, float w, float h) {
  l = whole_on_screen(l, w, screen().width());
  t = whole_on_screen(t, h, screen().height());
  if (window_state_ == vbNormal) {
    move(l, t, w, h);
    return;
  }
  keep_reachable(l, t, w);
  left_ = l, top_ = t, width_ = w, height_ = h;
  if (window_state_ == vbMaximized) run_handler([this] { Form_Resize(); });
}

void Form::set_window_state(int s) {
  if (!auto_load()) return;
  // Accepts only vbNormal to vbMaximized; setting the current state again runs no handler.
  // Entering minimized remembers the state it left.
  if (s < vbNormal || s > vbMaximized) raise_error(380);
  if (s == window_state_) return;
  if (s == vbMinimized) state_before_minimized_ = window_state_;
  window_state_ = s;
  run_handler([this] { Form_Resize(); });
}

void Form::set_back_color(uint32_t c) {
  if (!auto_load()) return;
  back_color_ = c;
}

float Form::frame_width() const {
  // A 4-pixel frame on each side, or none without a border; at 15 twips per pixel the frame is 60
  // twips.
  return border_style == vbBSNone ? 0.0f : 4.0f * static_cast<float>(screen().twips_per_pixel_x());
}

float Form::title_height() const {
  // No title bar without a border, or when there is neither a caption nor a control box; otherwise
  // it is 20 pixels high.
  if (border_style == vbBSNone || (caption_.empty() && !control_box)) return 0.0f;
  return 20.0f * static_cast<float>(screen().twips_per_pixel_y());
}

float Form::client_width() const {
  return std::max(0.0f, width() - 2 * frame_width());
}

float Form::client_height() const {
  return std::max(0.0f, height() - 2 * frame_width() - title_height());
}

float Form::text_width(std::string_view text) const {
  return forms_.measure().text_width(font, text);
}

FormRegistry::FormRegistry(EventLoop& loop, Screen& screen, TextMeasure& measure)
    : loop_(loop), screen_(screen), measure_(measure) {
  // Hooks collection into the loop's outermost rest point; the destructor unhooks it so the loop
  // never calls into a destroyed registry.
  loop_.at_rest = [this] { collect(); };
}

FormRegistry::~FormRegistry() {
  loop_.at_rest = nullptr;
}

Form& FormRegistry::instance(std::type_index type) {
  auto it = slots_.find(type);
  // A type not registered, or one without a factory, raises 91. The first request creates the form
  // and records it in creation order; later ones return the same instance until it is discarded.
  if (it == slots_.end() || !it->second.make) raise_error(91);
  Slot& slot = it->second;
  if (!slot.current) {
    slot.current = slot.make();
    creation_order_.push_back(slot.current.get());
  }
  return *slot.current;
}

Form* FormRegistry::existing(std::type_index type) {
  auto it = slots_.find(type);
  return it == slots_.end() ? nullptr : it->second.current.get();
}

void FormRegistry::discard(Form& f) {
  for (auto& [type, slot] : slots_) {
    if (slot.current.get() == &f) {
      // Moved aside, not destroyed, because the form may be discarding itself from inside its own
      // handler; the empty slot makes the next instance call create a new form.
      discarded_.push_back(std::move(slot.current));
      break;
    }
  }
  std::erase(creation_order_, &f);
  std::erase(z_order_, &f);
}

void FormRegistry::bring_to_front(Form& f) {
  std::erase(z_order_, &f);
  z_order_.push_back(&f);
}

bool FormRegistry::any_loaded() const {
  for (const auto& [type, slot] : slots_)
    if (slot.current && slot.current->is_loaded()) return true;
  return false;
}

void FormRegistry::collect() {
  // Only forms with no handler on the stack are freed; the others wait for a later rest point.
  std::erase_if(discarded_,
                [](const std::unique_ptr<Form>& f) { return f->handlers_running() == 0; });
}

void FormRegistry::teardown() {
  // Iterates over a copy, since a Terminate handler may change the registry. A RuntimeError in one
  // form is swallowed so the others still terminate; ProgramEnded stops the teardown at once.
  const std::vector<Form*> order = creation_order_;
  for (Form* f : order) {
    try {
      f->run_handler([f] { f->Form_Terminate(); });
    } catch (const RuntimeError&) {
    } catch (const ProgramEnded&) {
      return;
    }
  }
}

}  // namespace pv
