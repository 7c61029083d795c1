// The [general] result: the exec commands run, "command=", and the keys the key-shape table
// derives from the configuration as it stands, each where the model transcript puts it.
#include "exercises/sim_result.hpp"

#include <algorithm>
#include <cctype>

#include "exercises/sim_device.hpp"
#include "exercises/sim_lists.hpp"
#include "exercises/sim_parse.hpp"
#include "platform/vbtext.hpp"

namespace pv::sim {

namespace {

struct Captures {
  std::vector<std::string> values;  // {1}, {2} ...
  std::vector<std::string> rest;    // the words a key does not show ({=})
  InterfaceName interface;          // {if}
};

// Matches setting words against a shape's words ("{}" one word, "{*}" the rest, "{if}",
// "{=}" a word the key does not show).
bool match_words(std::string_view shape, const std::vector<std::string>& words, Captures& c) {
  const std::vector<std::string> want = split_words(shape);
  size_t i = 0;
  for (const std::string& w : want) {
    if (w == "{*}") {
      if (i >= words.size()) return false;
      c.values.push_back(
          join(std::vector<std::string>(words.begin() + static_cast<long>(i), words.end())));
      i = words.size();
      continue;
    }
    if (i >= words.size()) return false;
    if (w == "{if}") {
      if (!interface_name(words[i], c.interface)) return false;
    } else if (w == "{}") {
      c.values.push_back(words[i]);
    } else if (w == "{=}") {
      c.rest.push_back(lcase(words[i]));
    } else if (lcase(w) != lcase(words[i])) {
      return false;
    }
    ++i;
  }
  return i == words.size();
}

std::string modified(const std::string& v, char how) {
  std::string out = v;
  InterfaceName n;
  if (how == 's' && interface_name(v, n)) return n.brief;
  if (how == 'u') std::replace(out.begin(), out.end(), '-', '_');
  if (how == '_') std::replace(out.begin(), out.end(), ' ', '_');
  if (how == 'd') out = banner_text(out);
  return out;
}

// Fills a key or value template; {if} is the interface in the given form.
std::string fill(std::string_view tpl, const Captures& c, const std::string& interface) {
  std::string out;
  for (size_t i = 0; i < tpl.size(); ++i) {
    const size_t close = tpl.find('}', i);
    if (tpl[i] != '{' || close == std::string_view::npos) {
      out += tpl[i];
      continue;
    }
    const std::string_view inner = tpl.substr(i + 1, close - i - 1);
    if (inner == "if") {
      out += interface;
    } else if (!inner.empty() && inner[0] >= '1' && inner[0] <= '9') {
      const size_t n = static_cast<size_t>(inner[0] - '1');
      if (n < c.values.size()) out += modified(c.values[n], inner.size() > 1 ? inner[1] : ' ');
    }
    i = close;
  }
  return out;
}

// UTF-8 safe cut to the length a result value is read with; a value is one line.
std::string bounded(std::string v) {
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  return std::string(utf8_head(v, kMaxValue));
}

// The keys one line gives where it stands: its command's and the key shapes'.
void line_keys(std::vector<Key>& out, const Section* section, const Line& line) {
  const std::string place = (section ? section->identity : "") + "\n" + line.identity;
  out.push_back(Key{"executed_" + result_key(line.text), "true", place});
  out.push_back(Key{"executed_" + result_key(line.brief), "true", place});
  const std::vector<std::string> words = split_words(line.text);
  for (const KeyShape& shape : key_shapes()) {
    Captures c;
    if (section == nullptr
            ? !shape.section.empty()
            : shape.section.empty() || !match_words(shape.section, split_words(section->header), c))
      continue;
    if (!match_words(shape.line, words, c)) continue;
    const std::string value = fill(shape.value, c, c.interface.brief);
    const std::string where = c.rest.empty() ? place : place + "\n" + join(c.rest);
    out.push_back(Key{fill(shape.key, c, c.interface.brief), value, where});
    if (!c.interface.full.empty())
      out.push_back(Key{fill(shape.key, c, c.interface.full), value, where});
  }
}

// The keys of a line; a "no" that removes a set of entries ("no ip route 10.0.0.0
// 255.0.0.0") also stands for each removal of the model's it takes in.
void keys_of(std::vector<Key>& out, const Section* section, const Line& line, const Model* model) {
  line_keys(out, section, line);
  if (model == nullptr || !line.names_set) return;
  const std::string where = section != nullptr ? section->identity : "";
  for (const auto& [place, removal] : model->removals)
    if (place == where && removal.identity.starts_with(line.identity + " "))
      line_keys(out, section, removal);
}

}  // namespace

std::string result_key(std::string text) {
  text = lcase(text);
  for (char& c : text)
    if (std::isspace(static_cast<unsigned char>(c)) ||
        std::iscntrl(static_cast<unsigned char>(c)) || c == '=' || c == '[' || c == ']' || c == ';')
      c = '_';
  return text;
}

std::vector<Key> configuration_keys(const Device& dev, const Model* model) {
  std::vector<Key> all;
  std::vector<Line> global = dev.global;
  const std::string name = "hostname " + dev.hostname;
  global.insert(global.begin(), Line{name, "hostname", "", name});
  // A list the model has counts only where it lets through what the model's does.
  std::set<std::string> unlike;
  if (model != nullptr)
    for (const auto& [list, entries] : lists_of(dev.global))
      if (const auto it = model->lists.find(list);
          it != model->lists.end() && !same_effect(entries, it->second))
        unlike.insert(list);
  for (const Line& line : global)
    if (!unlike.contains(list_of_line(line))) keys_of(all, nullptr, line, model);
  for (const Section& s : graded_sections(dev)) {
    const std::string place = "\n" + s.identity;
    all.push_back(Key{"executed_" + result_key(s.header), "true", place});
    all.push_back(Key{"executed_" + result_key(s.brief), "true", place});
    for (const Line& line : s.lines) keys_of(all, &s, line, model);
  }
  if (model == nullptr) return all;
  std::erase_if(all, [&](const Key& k) {
    const auto it = model->places.find(k.key);
    return it != model->places.end() && !it->second.contains(k.place);
  });
  return all;
}

std::string Console::result_ini() const {
  std::vector<std::pair<std::string, std::string>> out;
  std::map<std::string, size_t> index;
  const auto put = [&](const std::string& key, const std::string& value) {
    // A name typed into a key ("ip vrf a=b") cannot make the line read as another key.
    const auto [it, fresh] = index.try_emplace(result_key(key), out.size());
    if (fresh)
      out.emplace_back(it->first, bounded(value));
    else
      out[it->second].second = bounded(value);  // a later setting wins
  };
  for (const Executed& e : dev_.executed) put(e.key, "true");
  const std::vector<Key> keys = configuration_keys(dev_, model_.get());
  if (const std::string command = reported_command(keys); !command.empty()) put("command", command);
  for (const Key& k : keys) put(k.key, k.value);
  std::string text = "[general]\r\n";
  for (const auto& [k, v] : out) text += k + "=" + v + "\r\n";
  return text;
}

// The command the task asks for when it still stands (or, an exec command, was run);
// otherwise the last command that configured or showed something, marked with its place
// when that is all that sets it apart.
std::string Console::reported_command(const std::vector<Key>& keys) const {
  if (model_ != nullptr && !model_->asked.text.empty()) {
    const Command& asked = model_->asked;
    const bool done = asked.config
                          ? std::any_of(keys.begin(), keys.end(),
                                        [&](const Key& k) {
                                          return k.key == asked.key && k.place == asked.place;
                                        })
                          : std::any_of(dev_.executed.begin(), dev_.executed.end(),
                                        [&](const Executed& e) { return e.key == asked.key; });
    if (done) return asked.text;
    if (lcase(last_.text) == lcase(asked.text)) return last_.text + " (not where the task puts it)";
  }
  return last_.text;
}

std::shared_ptr<const Model> Console::model_of(std::string_view first_prompt, std::string_view lab,
                                               std::string_view transcript) {
  const std::vector<std::string> commands = transcript_commands(transcript);
  if (commands.empty()) return nullptr;
  Console c(first_prompt, lab);
  for (const std::string& line : commands) c.feed(line);
  auto model = std::make_shared<Model>();
  for (const Key& k : configuration_keys(c.dev_, nullptr)) model->places[k.key].insert(k.place);
  model->lists = lists_of(c.dev_.global);
  for (const Line& l : c.dev_.global)
    if (l.text.starts_with("no ")) model->removals.emplace_back("", l);
  for (const Section& section : shown_sections(c.dev_))
    for (const Line& l : section.lines)
      if (l.text.starts_with("no ")) model->removals.emplace_back(section.identity, l);
  model->asked = c.last_;
  return model;
}

}  // namespace pv::sim
