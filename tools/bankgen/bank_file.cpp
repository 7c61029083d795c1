// Reading a bank data file: its lines, its header and a full exam's include and except
// lines. A record's own lines are record_lines.cpp; a full exam's sources, composition.cpp.
#include "bank_file.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "banks/question_types.hpp"
#include "reader.hpp"

namespace bankgen {
namespace fs = std::filesystem;

FormatError::FormatError(const fs::path& file, int line, const std::string& message)
    : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + message) {}

namespace {

// Length of the UTF-8 sequence that starts at s[i], or 0 when it is not well formed.
size_t utf8_sequence(std::string_view s, size_t i) {
  // Casting to unsigned char keeps bytes of 0x80 and above from comparing as negative where char
  // is signed.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t n;
  uint32_t cp;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, so the check
  // below does not need a two-byte case.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the line is invalid.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  // For example E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to 0xD800
  // and is rejected as a surrogate.
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return overlong || surrogate || cp > 0x10FFFF ? 0 : n;
}

}  // namespace

// The whole file is read in binary mode and split on LF, with one trailing CR stripped, so CRLF
// and LF files read the same. line_ counts from 1 for messages, and a final LF does not produce an
// extra empty line.
BankFile Reader::read() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) throw FormatError(path_, 0, "cannot open the file");
  std::stringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++line_;
    take(line);
    start = end + 1;
  }
  ++line_;
  finish();
  return std::move(bank_);
}

// Every byte is checked before the line is split, so keyword and value parsing only ever see valid
// UTF-8 without control characters other than tab.
void Reader::take(std::string_view line) {
  for (size_t i = 0; i < line.size();) {
    const size_t n = utf8_sequence(line, i);
    if (n == 0) fail("the text is not valid UTF-8");
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F)
      fail("control character in the line: write CR, LF and tab as \\r, \\n and \\t");
    i += n;
  }
  // Blank lines and comments are skipped; a "+" line cannot continue across them.
  if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') {
    last_ = Last::none;
    return;
  }
  if (line.front() == ' ' || line.front() == '\t')
    fail("a line begins with its keyword: remove the blanks before it");

  // A single space separates the keyword from its value. A line without one has an empty value,
  // while "title " fails as a trailing blank and "title  x" as a double blank.
  const size_t blank = line.find(' ');
  const std::string_view keyword = line.substr(0, blank);
  std::string_view raw;
  if (blank != std::string_view::npos) {
    raw = line.substr(blank + 1);
    if (raw.empty() || raw.back() == ' ' || raw.back() == '\t')
      fail("blank at the end of the line: write a trailing blank of a value as \\s");
    if (raw.front() == ' ' || raw.front() == '\t')
      fail("more than one blank after " + in_quotes(keyword) +
           ": write a leading blank of a value as \\s");
  }
  dispatch(keyword, unescape(raw));
}

// Turns the five escapes into their characters, for example a\sb into "a b"; any other character
// after a backslash is reported through fail.
std::string Reader::unescape(std::string_view raw) const {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    if (++i == raw.size()) fail("a backslash ends the line: write a backslash as \\\\");
    switch (raw[i]) {
      case '\\':
        out += '\\';
        break;
      case 's':
        out += ' ';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      default:
        fail("unknown escape \\" + std::string(1, raw[i]) + " (known: \\\\ \\s \\t \\r \\n)");
    }
  }
  return out;
}

// Only plain digits pass, so signs are refused. Values longer than six characters are treated as
// hi + 1 rather than parsed, which avoids overflow in stoi: "0000012" is reported out of range,
// while "007" gives 7.
int Reader::number(const std::string& value, int lo, int hi, const std::string& what) const {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
    fail(what + " must be a number, not " + in_quotes(value));
  const int n = value.size() > 6 ? hi + 1 : std::stoi(value);
  if (n < lo || n > hi)
    fail(what + " " + value + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return n;
}

// The result is the name's position in kTypeNames, and the error lists every known name in that
// order.
int Reader::type_index(const std::string& value) const {
  const auto& names = pv::banks::kTypeNames;
  const auto it = std::find(names.begin(), names.end(), value);
  if (it == names.end()) {
    std::string known;
    for (std::string_view name : names) known += (known.empty() ? "" : " ") + std::string(name);
    fail("unknown type " + in_quotes(value) + " (known: " + known + ")");
  }
  return static_cast<int>(it - names.begin());
}

// Only "+" keeps last_, so a continuation can follow only the line it extends. record, include and
// except are taken anywhere; other keywords go to the header until a record has begun, then to
// record_field.
void Reader::dispatch(std::string_view keyword, std::string value) {
  if (keyword == "+") return continue_text(value);
  last_ = Last::none;
  if (keyword == "record") return start_record(value);
  if (keyword == "include") return include(value);
  if (keyword == "except") return except(value);
  if (!record_) return header(keyword, std::move(value));
  record_field(keyword, std::move(value));
}

// "module" must come first, and no header keyword may follow the first include line. category may
// repeat and its values keep their order.
void Reader::header(std::string_view keyword, std::string value) {
  if (keyword != "module" && bank_.module.empty()) fail("the file begins with its \"module\" line");
  if (!bank_.inclusions.empty())
    fail(in_quotes(keyword) + " belongs to the header, before the first \"include\" line");
  if (keyword == "module") return module_line(std::move(value));
  if (keyword == "feedback") return feedback_line(value);
  if (keyword == "description") {
    once(seen_description_, keyword);
    bank_.description = std::move(value);
  } else if (keyword == "title") {
    once(seen_title_, keyword);
    bank_.title = std::move(value);
  } else if (keyword == "version") {
    once(seen_version_, keyword);
    bank_.version = std::move(value);
  } else if (keyword == "category") {
    if (value.empty()) fail("a category needs a name");
    bank_.categories.push_back(std::move(value));
  } else if (keyword == "categories") {
    categories_line(std::move(value));
  } else {
    fail("unknown header keyword " + in_quotes(keyword) +
         " (known: module feedback description title version category categories)");
  }
}

void Reader::module_line(std::string value) {
  if (!bank_.module.empty()) fail("a second \"module\" line");
  // The name must start with a letter and hold only letters, digits and underscores: PB_X passes,
  // 1abc fails.
  const bool identifier = !value.empty() && std::isalpha(static_cast<unsigned char>(value[0])) &&
                          std::all_of(value.begin(), value.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                          });
  if (!identifier) fail("the module name must be letters, digits and \"_\": " + in_quotes(value));
  bank_.module = std::move(value);
}

void Reader::feedback_line(const std::string& value) {
  if (seen_feedback_) fail("a second \"feedback\" line");
  if (value != "yes" && value != "no") fail("\"feedback\" is yes or no, not " + in_quotes(value));
  seen_feedback_ = true;
  bank_.feedback = value == "yes";
}

// A full exam's categories begin with another module's list.
void Reader::categories_line(std::string value) {
  if (!bank_.categories_from.empty()) fail("a second \"categories\" line");
  if (!bank_.categories.empty())
    fail("\"categories\" comes before the full exam's own \"category\" lines");
  if (value.empty()) fail("\"categories\" names the module whose category list it takes");
  bank_.categories_from = std::move(value);
  // The line is kept so that finish can point at it if no include lines follow.
  bank_.categories_from_line = line_;
}

void Reader::once(bool& seen, std::string_view keyword) const {
  if (seen) fail("a second " + in_quotes(keyword) + " line");
  seen = true;
}

// header_done_ makes repeated calls harmless, so include, except and finish can each call it; the
// required header lines are checked only once.
void Reader::end_header() {
  if (header_done_) return;
  header_done_ = true;
  if (bank_.module.empty()) fail("the file has no \"module\" line");
  if (!seen_feedback_) fail("the header has no \"feedback\" line");
  if (!seen_description_) fail("the header has no \"description\" line");
  if (!seen_title_) fail("the header has no \"title\" line");
  if (!seen_version_) fail("the header has no \"version\" line");
  if (bank_.categories.size() > kMaxCategories) fail("more than 150 categories");
}

// A bank is either composed of include lines or holds records of its own, never both. The range is
// "1-242" or a single record: "include M 5" gives first and last 5, while "5-" fails because the
// part after the dash is empty.
void Reader::include(const std::string& value) {
  end_header();
  if (record_ || !bank_.records.empty())
    fail("a bank with records of its own cannot include another bank");
  if (!bank_.exceptions.empty()) fail("\"include\" lines come before the \"except\" lines");
  std::istringstream words(value);
  Inclusion inc;
  inc.line = line_;
  std::string range;
  if (!(words >> inc.module >> range))
    fail("\"include\" needs a module and a range of its records: include PB_X_pelma 1-242");
  const size_t dash = range.find('-');
  inc.first = number(range.substr(0, dash), 1, kMaxRecords, "the first record");
  inc.last = dash == std::string::npos
                 ? inc.first
                 : number(range.substr(dash + 1), 1, kMaxRecords, "the last record");
  if (inc.last < inc.first) fail("the range " + range + " runs backwards");
  std::string word;
  // The optional tail reads, for example, "map 2=1 3=0". Target 0 is allowed but source 0 is not,
  // a source may be mapped once only, and a bare "map" is refused.
  if (words >> word) {
    if (word != "map") fail("after the range comes \"map\" and the renumbered categories");
    std::set<int> from;
    while (words >> word) {
      const size_t eq = word.find('=');
      if (eq == std::string::npos) fail("a category mapping reads from=to, not " + in_quotes(word));
      const int a = number(word.substr(0, eq), 1, kMaxCategories, "the source category");
      const int b = number(word.substr(eq + 1), 0, kMaxCategories, "the category");
      if (!from.insert(a).second) fail("category " + std::to_string(a) + " is mapped twice");
      inc.category_map.emplace_back(a, b);
    }
    if (inc.category_map.empty()) fail("\"map\" needs at least one from=to pair");
  }
  bank_.inclusions.push_back(std::move(inc));
}

void Reader::except(const std::string& value) {
  end_header();
  if (bank_.inclusions.empty()) fail("\"except\" lines follow the \"include\" lines");
  std::istringstream words(value);
  std::string record, field, setting, rest;
  // Exactly three words are required; a fourth word makes the stream read succeed and so fails.
  if (!(words >> record >> field >> setting) || (words >> rest) ||
      (field != "category" && field != "type" && field != "correct"))
    fail(
        "an exception reads: except <record> category <number>, except <record> type <type> "
        "or except <record> correct none");
  Exception e;
  e.line = line_;
  e.record = number(record, 1, kMaxRecords, "the record");
  // For a category exception the field is left as Exception sets it; the category may be 0.
  if (field == "category") {
    e.category = number(setting, 0, kMaxCategories, "the category");
  } else if (field == "type") {
    e.field = Exception::Field::type;
    e.type = type_index(setting);
  } else {
    if (setting != "none") fail("a flag exception reads: except <record> correct none");
    e.field = Exception::Field::correct;
  }
  bank_.exceptions.push_back(e);
}

void Reader::finish() {
  end_header();
  // Closes the last record, since no keyword follows it to do so.
  end_record();
  if (!bank_.categories_from.empty() && bank_.inclusions.empty())
    fail_at(bank_.categories_from_line, "a full exam needs \"include\" lines");
  if (!bank_.composed() && bank_.records.empty()) fail("the bank has no records");
}

BankFile read_bank_file(const fs::path& path) {
  return Reader(path).read();
}

// Scans the whole file for the first line starting with "module " and returns the rest as it
// stands, without unescaping or validating it. The result is empty if there is no such line or the
// file cannot be opened.
std::string module_name_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("module ", 0) == 0) return line.substr(7);
  }
  return {};
}

}  // namespace bankgen
