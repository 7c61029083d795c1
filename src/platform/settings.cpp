/*
 * Keeps per-user settings in memory and in one text file. SettingsTable maps folded application,
 * section and key names to entries that keep the names as first written, plus the value. serialize
 * and parse turn the table into and out of a header line followed by one escaped, tab-separated
 * line per value. FileSettingsStore loads the file once on first use, notes whether it was damaged
 * or too large, and rewrites the whole file after every change.
 */
#include "platform/settings.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/errors.hpp"
#include "platform/filesystem.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// Backslash, tab, line feed and carriage return become two-character escapes, so no field can hold
// the tab or line break that separate fields and lines; a tab becomes a backslash and t.
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes escape; a backslash at the end, or before any character but a backslash, t, n or r, makes
// the field invalid.
bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

bool make_folders(const std::string& folder) {
  std::string path;
  for (size_t i = 0; i < folder.size(); ++i) {
    path += folder[i];
    // Each prefix ending at a '/', and then the whole path, is created with mode 0700: "/a/b/"
    // makes "/a/" and then "/a/b/". The lone root is skipped, and an existing folder counts as
    // made.
    if ((folder[i] == '/' || i + 1 == folder.size()) && path.size() > 1) {
      if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// A line's four fields, application, section, key and value, split at their tabs and
// unescaped; false unless the first three are named.
bool split_fields(std::string_view line, std::array<std::string, 4>& fields) {
  size_t from = 0;
  for (size_t f = 0; f < fields.size(); ++f) {
    // The first three fields each end at a tab; the value takes the rest of the line.
    const size_t tab = f < 3 ? line.find('\t', from) : line.size();
    if (tab == std::string_view::npos) return false;
    if (!unescape(line.substr(from, tab - from), fields[f])) return false;
    from = tab + 1;
  }
  return !fields[0].empty() && !fields[1].empty() && !fields[2].empty();
}

}  // namespace

std::string SettingsTable::fold(std::string_view app, std::string_view section,
                                std::string_view key) {
  // "App", "Main", "Size" and "app", "MAIN", "size" fold to the same key through lcase, joined by
  // tabs.
  return lcase(app) + '\t' + lcase(section) + '\t' + lcase(key);
}

const std::string* SettingsTable::find(std::string_view app, std::string_view section,
                                       std::string_view key) const {
  const auto it = entries_.find(fold(app, section, key));
  return it == entries_.end() ? nullptr : &it->second.value;
}

void SettingsTable::set(std::string_view app, std::string_view section, std::string_view key,
                        std::string_view value) {
  auto& e = entries_[fold(app, section, key)];
  // A new entry takes the names' spelling from this call; later calls spelled in other cases
  // change only the value.
  if (e.app.empty()) e = Entry{std::string(app), std::string(section), std::string(key), {}};
  e.value = value;
}

void SettingsTable::erase(std::string_view app, std::string_view section, std::string_view key) {
  entries_.erase(fold(app, section, key));
}

std::string SettingsTable::serialize(std::string_view header) const {
  std::string out(header);
  out += '\n';
  // Lines come out in the map's order of folded keys, not in the order the values were set.
  for (const auto& [k, e] : entries_)
    out += escape(e.app) + '\t' + escape(e.section) + '\t' + escape(e.key) + '\t' +
           escape(e.value) + '\n';
  return out;
}

bool SettingsTable::parse(std::string_view text, std::string_view header, SettingsTable& out,
                          std::vector<std::string>* too_long) {
  // Emptied first, so every false return leaves out empty; the table is built aside and moved in
  // only at the end.
  out = SettingsTable{};
  SettingsTable table;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;  // every line ends with LF
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != header) return false;
      first = false;
      continue;
    }
    std::array<std::string, 4> fields;
    if (!split_fields(line, fields)) return false;
    // A value within the limit is kept, and a later line with the same folded names replaces an
    // earlier one; a longer value is only named, as "app\section\key".
    if (fields[3].size() <= kSettingsValueBytes)
      table.set(fields[0], fields[1], fields[2], fields[3]);
    else if (too_long != nullptr)
      too_long->push_back(fields[0] + '\\' + fields[1] + '\\' + fields[2]);
  }
  if (first) return false;
  out = std::move(table);
  return true;
}

FileSettingsStore::FileSettingsStore(std::string folder, std::string header, Reporter report_damage)
    : folder_(with_trailing_slash(std::move(folder))),
      header_(std::move(header)),
      report_damage_(std::move(report_damage)) {}

std::string FileSettingsStore::default_folder(std::string_view program_folder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // XDG_CONFIG_HOME counts only as an absolute path; otherwise HOME/.config is used, which becomes
  // "/.config" when HOME is unset.
  const std::string root = config != nullptr && config[0] == '/'
                               ? std::string(config)
                               : std::string(home != nullptr ? home : "") + "/.config";
  return root + '/' + std::string(program_folder) + '/';
}

void FileSettingsStore::load() const {
  if (loaded_) return;
  // Set before reading, so a failed or damaged load is neither retried nor reported again.
  loaded_ = true;
  sweep_temporary_files(folder_);
  DiskFileSystem files(folder_, folder_);
  if (!files.exists(folder_ + "settings")) return;
  std::optional<std::string> text;
  try {
    text = read_at_most(files, folder_ + "settings", kSettingsFileBytes);
  } catch (const RuntimeError&) {
    damaged_ = true;
  }
  // With no error raised, an empty result from read_at_most is taken as a file over
  // kSettingsFileBytes.
  if (!damaged_ && !text) {
    damaged_ = true;
    if (report_damage_)
      report_damage_("settings file larger than " + std::to_string(kSettingsFileBytes) +
                     " bytes not read: " + folder_ + "settings (kept aside on the next save)");
    return;
  }
  std::vector<std::string> too_long;
  // parse leaves table_ empty when it fails, so a damaged file gives every default.
  if (!damaged_ && SettingsTable::parse(*text, header_, table_, &too_long)) {
    // The values that were read stay; the file as it was is kept aside on the next save.
    damaged_ = !too_long.empty();
    for (const std::string& names : too_long)
      if (report_damage_ != nullptr)
        report_damage_("settings value longer than " + std::to_string(kSettingsValueBytes) +
                       " bytes left out: " + names + " in " + folder_ + "settings");
    return;
  }
  damaged_ = true;
  if (report_damage_) report_damage_("damaged settings file " + folder_ + "settings");
}

void FileSettingsStore::store() {
  const std::string text = table_.serialize(header_);
  // Checked before any folder or file is touched, so a table that is too large leaves the disk as
  // it was.
  if (text.size() > kSettingsFileBytes)
    throw RuntimeError(75, "Settings file too large: it would hold " + std::to_string(text.size()) +
                               " bytes, at most " + std::to_string(kSettingsFileBytes) +
                               " are kept");
  if (!make_folders(folder_)) raise_error(75);
  DiskFileSystem files(folder_, folder_);
  if (damaged_) {
    // Keep what could not be read; the user may want it back.
    std::rename((folder_ + "settings").c_str(), (folder_ + "settings.damaged").c_str());
    damaged_ = false;
  }
  files.replace_atomic(folder_ + "settings", text);
}

std::string FileSettingsStore::read_value(std::string_view app, std::string_view section,
                                          std::string_view key,
                                          std::string_view default_value) const {
  load();
  const std::string* v = table_.find(app, section, key);
  return v != nullptr ? *v : std::string(default_value);
}

void FileSettingsStore::save(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view value) {
  if (value.size() > kSettingsValueBytes)
    throw RuntimeError(75, "Settings value too long: " + std::string(key) + " holds " +
                               std::to_string(value.size()) + " bytes, at most " +
                               std::to_string(kSettingsValueBytes) + " are kept");
  load();
  // The copy is restored when the file cannot be written, so the table in memory keeps matching
  // the file.
  SettingsTable before = table_;
  table_.set(app, section, key, value);
  try {
    store();
  } catch (const RuntimeError&) {
    table_ = std::move(before);
    throw;
  }
}

void FileSettingsStore::remove(std::string_view app, std::string_view section,
                               std::string_view key) {
  load();
  if (table_.find(app, section, key) == nullptr) return;
  table_.erase(app, section, key);
  store();
}

}  // namespace pv
