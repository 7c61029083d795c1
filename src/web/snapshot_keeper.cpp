// How a change is found: the state kept from one publish to the next, each part compared
// as cheap bytes and only the members whose bytes moved built again as JSON.
#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "web/json_text.hpp"
#include "web/snapshot.hpp"
#include "web/snapshot_fields.hpp"
#include "web/state_patch.hpp"

namespace pv {
namespace {

using nlohmann::json;
using namespace snapshot;

// Where each member of an object starts in its bytes, and its name.
struct Mark {
  const char* name;
  size_t at;
};

// A value as bytes, tagged with its size.
template <class T>
std::array<char, 1 + sizeof(T)> tagged(T v) {
  std::array<char, 1 + sizeof(T)> bytes;
  bytes[0] = static_cast<char>(sizeof v);
  std::memcpy(bytes.data() + 1, &v, sizeof v);
  return bytes;
}

// Writes the same values as bytes that differ whenever the JSON would: each value tagged
// with its size, each text with its length. Far cheaper than the JSON, it tells which
// parts of the model changed since the last publish, and (by `marks`) which members.
class KeySink {
 public:
  KeySink(std::string& out, std::vector<Mark>& marks) : out_(out), marks_(marks) {}
  template <class T>
  requires std::is_arithmetic_v<T>
  void put(const char* key, T v) {
    mark(key);
    raw(v);
  }
  void put(const char* key, std::string_view text) {
    mark(key);
    raw(text.size());
    out_.append(text);
  }
  void put(const char* key, Colour c) { put(key, c.value); }
  template <class F>
  void object(const char* key, F&& fill) {
    nest(key, '{', '}', fill);
  }
  template <class F>
  void array(const char* key, F&& fill) {
    nest(key, '[', ']', fill);
  }

 private:
  void mark(const char* key) {
    if (depth_ == 0) marks_.push_back({key, out_.size()});
  }
  template <class T>
  void raw(T v) {
    const auto bytes = tagged(v);
    out_.append(bytes.data(), bytes.size());
  }
  template <class F>
  void nest(const char* key, char open, char close, F& fill) {
    mark(key);
    out_ += open;
    ++depth_;
    fill(*this);
    --depth_;
    out_ += close;
  }
  std::string& out_;
  std::vector<Mark>& marks_;
  int depth_ = 0;
};

// Reads the same values against the bytes a KeySink wrote for them last time, writing
// nothing: on each publish most parts are as they were, and this says so without making
// their bytes again.
class SameSink {
 public:
  explicit SameSink(std::string_view kept) : kept_(kept) {}
  // The size tag and the value read in place, as `tagged` would have written them.
  template <class T>
  requires std::is_arithmetic_v<T>
  void put(const char*, T v) {
    same_ = same_ && kept_.size() - at_ >= 1 + sizeof v &&
            kept_[at_] == static_cast<char>(sizeof v) &&
            std::memcmp(kept_.data() + at_ + 1, &v, sizeof v) == 0;
    if (same_) at_ += 1 + sizeof v;
  }
  void put(const char* key, std::string_view text) {
    put(key, text.size());
    match(text);
  }
  void put(const char* key, Colour c) { put(key, c.value); }
  template <class F>
  void object(const char*, F&& fill) {
    nest('{', '}', fill);
  }
  template <class F>
  void array(const char*, F&& fill) {
    nest('[', ']', fill);
  }
  bool same() const { return same_ && at_ == kept_.size(); }

 private:
  // Once the bytes differ the answer is known: what a nested object or array holds is not
  // read.
  template <class F>
  void nest(char open, char close, F& fill) {
    match(open);
    if (same_) fill(*this);
    match(close);
  }
  void match(char c) {
    same_ = same_ && at_ < kept_.size() && kept_[at_] == c;
    if (same_) ++at_;
  }
  void match(std::string_view bytes) {
    same_ = same_ && kept_.size() - at_ >= bytes.size() &&
            std::memcmp(kept_.data() + at_, bytes.data(), bytes.size()) == 0;
    if (same_) at_ += bytes.size();
  }
  std::string_view kept_;
  size_t at_ = 0;
  bool same_ = true;
};

}  // namespace

namespace {

json object_of(const Members& members) {
  json j = json::object();
  for (const auto& [name, value] : members) j[name] = *value;
  return j;
}

// Whether two parts have the same members in the same order.
bool same_members(const std::vector<Mark>& a, const std::vector<Mark>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Mark& x, const Mark& y) {
    return x.name == y.name ||
           (x.name != nullptr && y.name != nullptr && !std::strcmp(x.name, y.name));
  });
}

// The bytes of member `m` of a part.
std::string_view member_bytes(const std::string& key, const std::vector<Mark>& marks, size_t m) {
  const size_t end = m + 1 < marks.size() ? marks[m + 1].at : key.size();
  return std::string_view(key).substr(marks[m].at, end - marks[m].at);
}

// Adds `changes` (as state_patch gives them) to `out`, each path below `prefix`.
void add_below(const json& prefix, json changes, json& out) {
  for (json& c : changes) {
    json path = prefix;
    for (json& step : c[0]) path.push_back(std::move(step));
    c[0] = std::move(path);
    out.push_back(std::move(c));
  }
}

}  // namespace

// A part of the state (a window's own properties or a control) as last compared and
// built: its bytes, where its members start in them, and its members.
struct SnapshotKeeper::Kept {
  std::string key;
  std::vector<Mark> marks;
  std::shared_ptr<const Members> members;
};

struct SnapshotKeeper::Window {
  const Form* form = nullptr;
  std::string name;
  std::vector<Control*> controls;
  Positions pos;
  std::vector<int> drawn;
  // The window's own properties, then each drawn control's.
  Kept head;
  std::vector<Kept> parts;
};

struct SnapshotKeeper::Published {
  using Object = std::shared_ptr<const Members>;
  struct Window {
    Object head;
    std::vector<Object> parts;
  };
  std::shared_ptr<const json> rest;
  std::vector<Window> windows;

  static std::string text(const json& j) { return json_text(j); }
  // The members of an object as text, each followed by a comma.
  static void write_members(const Members& members, std::string& out) {
    for (const auto& [name, value] : members) {
      out += '"';
      out += name;
      out += "\":";
      out += text(*value);
      out += ',';
    }
  }
  std::string write() const {
    std::string out = text(*rest);
    out.pop_back();
    out += out.size() > 1 ? ",\"windows\":[" : "\"windows\":[";
    for (size_t w = 0; w < windows.size(); ++w) {
      out += w > 0 ? ",{" : "{";
      write_members(*windows[w].head, out);
      out += "\"controls\":[";
      for (size_t k = 0; k < windows[w].parts.size(); ++k) {
        out += k > 0 ? ",{" : "{";
        write_members(*windows[w].parts[k], out);
        if (out.back() == ',') out.pop_back();
        out += '}';
      }
      out += "]}";
    }
    return out + "]}";
  }
  json window_tree(size_t w) const {
    json j = object_of(*windows[w].head);
    json& controls = j["controls"] = json::array();
    for (const Object& p : windows[w].parts) controls.push_back(object_of(*p));
    return j;
  }
};

namespace {

// Whether the windows have names of their own.
template <class W>
bool unique(const std::vector<W>& windows) {
  std::vector<std::string_view> names;
  for (const W& w : windows) names.push_back(w.name);
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}

}  // namespace

SnapshotKeeper::SnapshotKeeper() : scratch_(std::make_unique<Kept>()) {}
SnapshotKeeper::~SnapshotKeeper() = default;

// Builds again the members of a part whose bytes changed, adding their changes below
// `path` (which makes the path of a member, or of the part for a null name) when asked.
template <class Fill, class Path>
void SnapshotKeeper::renew(Kept& kept, const Fill& fill, const Path& path, json* changes) {
  if (kept.members) {
    SameSink as_before(kept.key);
    fill(as_before);
    if (as_before.same()) return;
  }
  Kept& now = *scratch_;
  now.key.clear();
  now.marks.clear();
  KeySink keys(now.key, now.marks);
  fill(keys);
  const bool same = kept.members && same_members(kept.marks, now.marks);
  std::vector<bool> pick(now.marks.size(), true);
  for (size_t m = 0; same && m < pick.size(); ++m)
    pick[m] = member_bytes(now.key, now.marks, m) != member_bytes(kept.key, kept.marks, m);
  Members built;
  JsonSink sink(pick, built);
  fill(sink);
  auto made = std::make_shared<Members>();
  if (same) {
    *made = *kept.members;
    for (size_t m = 0, b = 0; m < pick.size() && b < built.size(); ++m) {
      if (!pick[m]) continue;
      Part& member = (*made)[m].second;
      if (changes != nullptr)
        add_below(path((*made)[m].first), state_patch(*member, *built[b].second), *changes);
      member = std::move(built[b++].second);
    }
  } else {
    if (changes != nullptr && kept.members)
      add_below(path(nullptr), state_patch(object_of(*kept.members), object_of(built)), *changes);
    *made = std::move(built);
  }
  kept.members = std::move(made);
  kept.key.swap(now.key);
  kept.marks.swap(now.marks);
}

void SnapshotKeeper::refresh(Window& w, const Form& f, size_t at, json* changes) {
  const auto below = [](json path, const char* member) {
    if (member != nullptr) path.push_back(member);
    return path;
  };
  renew(
      w.head, [&](auto& s) { window_fields(s, f, w.pos); },
      [&](const char* m) {
        return below(json::array({"windows", at}), m);
      },
      changes);
  for (size_t k = 0; k < w.drawn.size(); ++k) {
    const int i = w.drawn[k];
    renew(
        w.parts[k], [&](auto& s) { control_fields(s, *w.controls[i], i, w.pos); },
        [&](const char* m) {
          return below(json::array({"windows", at, "controls", k}), m);
        },
        changes);
  }
}

// The change to the list of windows when some opened, closed or moved: each kept window
// by its name, each new one whole; nothing when the list kept its order.
json SnapshotKeeper::windows_change(const std::vector<bool>& kept) const {
  json items = json::array();
  for (size_t w = 0; w < windows_.size(); ++w)
    items.push_back(kept[w] ? json(windows_[w].name) : published_->window_tree(w));
  return json::array({json::array({"windows"}), std::move(items), "names"});
}

json SnapshotKeeper::update(const FormRegistry& forms, json rest) {
  const bool first = published_ == nullptr;
  std::vector<Window> last = std::move(windows_);
  windows_.clear();
  const bool named_before = unique(last);
  std::vector<bool> kept;
  json window_changes = json::array();
  bool moved = false;
  for (const Form* f : forms.z_order()) {
    if (!f->is_loaded() || !f->visible()) continue;
    const auto held = std::find_if(last.begin(), last.end(), [&](const Window& w) {
      return w.form == f && w.name == f->name() && w.controls == f->controls();
    });
    Window w;
    if (held != last.end()) {
      moved = moved || held - last.begin() != static_cast<std::ptrdiff_t>(windows_.size());
      w = std::move(*held);
      held->form = nullptr;
    } else {
      w.form = f;
      w.name = f->name();
      w.controls = f->controls();
      w.pos = positions(*f);
      w.drawn = drawn_controls(*f);
      w.parts.resize(w.drawn.size());
    }
    kept.push_back(held != last.end());
    refresh(w, *f, windows_.size(), kept.back() ? &window_changes : nullptr);
    windows_.push_back(std::move(w));
  }
  const bool listed_as_before = !moved && windows_.size() == last.size() &&
                                std::find(kept.begin(), kept.end(), false) == kept.end();
  const std::shared_ptr<const json> old_rest = rest_;
  rest_ = std::make_shared<const json>(std::move(rest));
  auto published = std::make_shared<Published>();
  published->rest = rest_;
  for (const Window& w : windows_) {
    Published::Window& p = published->windows.emplace_back();
    p.head = w.head.members;
    for (const Kept& k : w.parts) p.parts.push_back(k.members);
  }
  published_ = published;
  if (first) return nullptr;

  // The page finds kept windows by name; members it cannot match are sent whole.
  bool same_members = old_rest->size() == rest_->size();
  for (auto a = old_rest->begin(), b = rest_->begin(); same_members && b != rest_->end(); ++a, ++b)
    same_members = a.key() == b.key();
  if (!same_members || !named_before || !unique(windows_))
    return json::array({json::array({json::array(), tree()})});
  json changes = state_patch(*old_rest, *rest_);
  if (!listed_as_before) changes.push_back(windows_change(kept));
  for (json& c : window_changes) changes.push_back(std::move(c));
  return changes;
}

std::function<std::string()> SnapshotKeeper::writer() const {
  std::shared_ptr<const Published> published = published_;
  return [published] { return published ? published->write() : std::string("{}"); };
}

json SnapshotKeeper::tree() const {
  if (!published_) return json::object();
  json state = *published_->rest;
  json& windows = state["windows"] = json::array();
  for (size_t w = 0; w < published_->windows.size(); ++w)
    windows.push_back(published_->window_tree(w));
  return state;
}

}  // namespace pv
