/*
 * Finds the program that opens a document type on a Linux desktop and builds the command that runs
 * it at a given page. The default desktop entry for a MIME type comes from running xdg-mime with a
 * time limit. desktop_entry_command looks that entry up in the XDG data folders and returns its
 * unescaped Exec value. viewer_command splits that value into words and puts the document where
 * the first file or URL field code stands, or at the end. It then adds the page in the form that
 * the program, found past any env prefix, accepts by its base name.
 */
#include "platform/associations.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/process.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

struct KnownType {
  const char* extension;
  const char* mime_type;
  const char* document_class;
};

// registered_class compares the extension, after lcase, against each entry here, so only listed
// extensions can ever report a class.
constexpr std::array<KnownType, 1> kKnownTypes{{
    {".pdf", "application/pdf", "AcroExch.Document"},
}};

// Milliseconds passed to run_and_capture as the limit on the default-application query.
constexpr int kQueryTimeoutMs = 3000;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trims spaces, tabs, CR and LF at both ends; an all-blank input gives an empty string.
std::string strip(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Folders in search order: the user's folder first (XDG_DATA_HOME if it is absolute, else
// $HOME/.local/share), then each absolute entry of XDG_DATA_DIRS, which falls back to
// /usr/local/share:/usr/share when it is unset or empty.
std::vector<std::string> data_folders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home != nullptr && home[0] == '/') {
    folders.emplace_back(home);
  } else if (const char* user = std::getenv("HOME"); user != nullptr) {
    folders.push_back(std::string(user) + "/.local/share");
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string all = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // The <= makes the loop visit the segment after the last colon. Empty and relative segments are
  // dropped: "/x::y:/z" gives /x and /z.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    if (end > start && all[start] == '/') folders.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// The general escapes of a desktop-entry value: \s \n \t \r \\.
std::string unescape_value(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    // A backslash that is the last character is kept as it is.
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    switch (v[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        // An unknown escape keeps both the backslash and the character.
        out += '\\', out += v[i];
    }
  }
  return out;
}

std::string base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool one_of(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

std::string DesktopFileAssociations::default_application(const std::string& mime_type) const {
  // A type starting with '-' is refused so it cannot be taken as an option of the command; only
  // the first line of the output is kept, trimmed.
  if (mime_type.empty() || mime_type[0] == '-') return {};
  const auto out = run_and_capture({"xdg-mime", "query", "default", mime_type}, kQueryTimeoutMs);
  if (!out) return {};
  return strip(out->substr(0, out->find('\n')));
}

// Gives the class only when the extension is listed and its MIME type has a default application;
// otherwise it gives an empty string.
std::string registered_class(const FileAssociations& associations, std::string_view extension) {
  const std::string wanted = lcase(extension);
  for (const KnownType& t : kKnownTypes) {
    if (wanted != t.extension) continue;
    return associations.default_application(t.mime_type).empty() ? std::string()
                                                                 : std::string(t.document_class);
  }
  return {};
}

std::optional<std::string> desktop_entry_command(const std::string& entry_id) {
  // Refusing a slash or a leading dot keeps the id naming a file directly inside an applications
  // folder.
  if (entry_id.empty() || entry_id.find('/') != std::string::npos || entry_id[0] == '.')
    return std::nullopt;
  for (const std::string& folder : data_folders()) {
    std::ifstream in(folder + "/applications/" + entry_id);
    if (!in) continue;
    std::string line;
    bool in_entry = false;
    while (std::getline(in, line)) {
      // Drops a trailing CR so files with CRLF endings still match the header and the key.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        // Each group header switches reading on or off; only keys under [Desktop Entry] count, so
        // an Exec in any other group is skipped.
        in_entry = line == "[Desktop Entry]";
        continue;
      }
      if (in_entry && line.rfind("Exec", 0) == 0) {
        const auto eq = line.find('=');
        // The text between "Exec" and '=' must be blank, which rules out keys such as Exec[xx]; a
        // line without '=' is ignored.
        if (eq != std::string::npos && strip(line.substr(4, eq - 4)).empty())
          return unescape_value(strip(line.substr(eq + 1)));
      }
    }
    return std::nullopt;  // the first entry of that name hides later ones
  }
  return std::nullopt;
}

std::vector<std::string> split_exec(std::string_view exec) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(word), word.clear(), in_word = false;
    } else if (c == '"') {
      quoted = in_word = true;
    } else if (c == '\\' && i + 1 < exec.size()) {
      word += exec[++i];
      in_word = true;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// Percent-encodes every byte except ASCII letters, digits, - . _ ~ and '/', with upper-case hex,
// so a space becomes %20.
std::string file_url(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

namespace {

// A word of the Exec line without its field codes ("%%" is a percent sign); nothing when it
// holds one: the others name the icon, the entry or deprecated values, not passed on.
std::optional<std::string> without_field_codes(const std::string& word) {
  std::string expanded;
  for (size_t i = 0; i < word.size(); ++i) {
    // A '%' at the end of the word is kept as text.
    if (word[i] != '%' || i + 1 == word.size()) {
      expanded += word[i];
    } else if (word[++i] == '%') {
      expanded += '%';
    } else {
      // Any other field code drops the whole word.
      return std::nullopt;
    }
  }
  return expanded;
}

// The Exec line's words with the document in the place of its first field code, or last;
// `document` is set to its index.
std::vector<std::string> command_words(std::string_view exec, const std::string& pdf_path,
                                       size_t& document) {
  std::vector<std::string> argv;
  std::optional<size_t> at;
  for (const std::string& word : split_exec(exec)) {
    // Only whole-word codes take the document, and only the first one does; later ones vanish, and
    // a code inside a longer word removes that word.
    if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
      if (at) continue;
      at = argv.size();
      argv.push_back(word[1] == 'u' || word[1] == 'U' ? file_url(pdf_path) : pdf_path);
    } else if (auto kept = without_field_codes(word)) {
      argv.push_back(std::move(*kept));
    }
  }
  // With no code, the path is appended; an empty Exec stays empty.
  if (!argv.empty() && !at) {
    at = argv.size();
    argv.push_back(pdf_path);
  }
  // Zero when argv is empty, a case viewer_command returns on before using it.
  document = at.value_or(0);
  return argv;
}

// Where the program itself stands: past "env" and its settings.
size_t program_word(const std::vector<std::string>& argv) {
  size_t program = 0;
  // For "env A=1 B=2 prog" this gives 3; if every word after env holds '=', it equals argv.size()
  // and no page is added.
  if (base_name(argv[0]) == "env")
    for (program = 1; program < argv.size() && argv[program].find('=') != std::string::npos;)
      ++program;
  return program;
}

// The page in the form the viewer takes it, beside the document at `document`.
void add_page(std::vector<std::string>& argv, size_t document, const std::string& viewer,
              const std::string& pdf_path, const std::string& page) {
  // Options go just before the document; one group takes the page as a bare word right after it,
  // and the last two groups rewrite the document word itself. A program in no group gets no page.
  const auto at = argv.begin() + static_cast<std::ptrdiff_t>(document);
  if (one_of(viewer, {"evince", "atril", "xreader"})) {
    argv.insert(at, "--page-index=" + page);
  } else if (one_of(viewer, {"okular"})) {
    argv.insert(at, {"-p", page});
  } else if (one_of(viewer, {"zathura"})) {
    argv.insert(at, "--page=" + page);
  } else if (one_of(viewer, {"mupdf", "mupdf-gl", "mupdf-x11", "xpdf"})) {
    argv.insert(at + 1, page);
  } else if (one_of(viewer, {"qpdfview"})) {
    // Replaces the document word even when it held a URL, giving a plain path with a '#' suffix.
    argv[document] = pdf_path + "#" + page;
  } else if (one_of(viewer,
                    {"firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome",
                     "google-chrome-stable", "brave-browser", "microsoft-edge",
                     "microsoft-edge-stable", "vivaldi-stable", "epiphany", "opera"})) {
    argv[document] = file_url(pdf_path) + "#page=" + page + "&zoom=100";
  }
}

}  // namespace

std::vector<std::string> viewer_command(std::string_view exec, const std::string& pdf_path,
                                        const std::string& page) {
  size_t document = 0;
  std::vector<std::string> argv = command_words(exec, pdf_path, document);
  if (argv.empty()) return argv;
  const size_t program = program_word(argv);
  // The viewer is matched by base name only, so a full path and a bare name select the same form.
  if (program < argv.size()) add_page(argv, document, base_name(argv[program]), pdf_path, page);
  return argv;
}

}  // namespace pv
