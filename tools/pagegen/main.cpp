// pagegen: builds the page's files into the program, as the server sends them.
//
//   pagegen <out.cpp> <file>...   the table of web/page.hpp, one row a file
//
// A page's own module is joined here with what it imports (web/page_script.hpp), once, by
// the build, so the program's start joins nothing. Each row carries its validator too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "web/page_script.hpp"

namespace fs = std::filesystem;

namespace {

// The Content-Type a file of the page is sent with; "" for a type the page has none of.
std::string type_of(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  return "";
}

// A validator of a file's content: the same bytes give the same tag (FNV-1a).
std::string entity_tag(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char buf[24];
  std::snprintf(buf, sizeof buf, "\"%016llx\"", static_cast<unsigned long long>(h));
  return buf;
}

// The bytes as the elements of a char array, 24 to a line, ended by a NUL.
std::string char_array(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 7 + 8);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char item[8];
    std::snprintf(item, sizeof item, "'\\x%02x',", static_cast<unsigned char>(bytes[i]));
    out += item;
    if (i % 24 == 23) out += '\n';
  }
  return out + "0";
}

// A C++ string literal of a name, tag or type (printable text).
std::string in_quotes(std::string_view text) {
  std::string out = "\"";
  for (const char c : text)
    out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

std::string table_source(const std::vector<pv::PageFile>& files) {
  const auto joined = pv::joined_scripts(files);
  std::string body =
      "// Generated from src/web/page/ by tools/pagegen.\n#include \"web/page.hpp\"\n\n"
      "namespace pv {\nnamespace {\n";
  std::string rows;
  for (size_t i = 0; i < files.size(); ++i) {
    const pv::PageFile& f = files[i];
    const auto script = joined.find(f.name);
    const std::string_view bytes = script != joined.end() ? script->second : f.bytes;
    const std::string array = "kBytes" + std::to_string(i);
    body += "constexpr char " + array + "[] = {\n" + char_array(bytes) + "};\n";
    rows += "    {" + in_quotes(f.name) + ", std::string_view(" + array + ", " +
            std::to_string(bytes.size()) + "), " + in_quotes(f.type) + ", " +
            in_quotes(entity_tag(bytes)) + "},\n";
  }
  return body + "constexpr PageFile kFiles[] = {\n" + rows + "};\n}  // namespace\n\n" +
         "std::span<const PageFile> page_files() {\n  return kFiles;\n}\n\n}  // namespace pv\n";
}

// Writes `text` to `out` unless it holds it already, so what includes it is not rebuilt.
bool write_if_changed(const fs::path& out, const std::string& text) {
  std::ifstream in(out, std::ios::binary);
  std::ostringstream held;
  held << in.rdbuf();
  if (in && held.str() == text) return true;
  const fs::path part = out.string() + ".part";
  std::ofstream file(part, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  std::error_code error;
  if (file) fs::rename(part, out, error);
  return file && !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pagegen <out.cpp> <file>...\n";
    return 2;
  }
  std::vector<fs::path> paths(argv + 2, argv + argc);
  std::sort(paths.begin(), paths.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  std::vector<std::string> names, texts, types;
  for (const fs::path& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    types.push_back(type_of(path));
    if (!in || types.back().empty()) {
      std::cerr << path.string() << ": not a page file (.html, .js or .css) that can be read\n";
      return 1;
    }
    names.push_back(path.filename().string());
    texts.push_back(text.str());
  }
  std::vector<pv::PageFile> files;
  for (size_t i = 0; i < paths.size(); ++i) files.push_back({names[i], texts[i], types[i]});
  if (!write_if_changed(argv[1], table_source(files))) {
    std::cerr << argv[1] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
