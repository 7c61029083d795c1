#include "web/page_script.hpp"

#include <optional>
#include <set>
#include <vector>

namespace pv {
namespace {

struct Import {
  std::string pattern;  // what it names, as a destructuring pattern: "{ a, b: c }"
  std::string from;     // "dom.js"
};

// A module taken apart: its imports, the names it exports, and its code without either
// keyword.
struct Module {
  std::vector<Import> imports;
  std::vector<std::string> exports;
  std::string body;
};

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool is_name(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (const char c : s)
    if (!name_char(c)) return false;
  return true;
}

// "import { a, b as c } from './x.js';" (its names on one line or several).
std::optional<Import> parse_import(std::string_view s) {
  constexpr std::string_view kOpen = "import {", kFrom = "} from './", kEnd = "';";
  const size_t from = s.find(kFrom);
  if (!s.starts_with(kOpen) || from == std::string_view::npos || !s.ends_with(kEnd))
    return std::nullopt;
  Import result{"{ ", std::string(s.substr(from + kFrom.size(),
                                           s.size() - from - kFrom.size() - kEnd.size()))};
  if (!result.from.ends_with(".js") || result.from.find('/') != std::string::npos)
    return std::nullopt;
  std::string_view names = s.substr(kOpen.size(), from - kOpen.size());
  while (!names.empty()) {
    const size_t comma = names.find(',');
    const std::string_view item = trimmed(names.substr(0, comma));
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    if (item.empty()) continue;
    const size_t as = item.find(" as ");
    const std::string_view own = as == std::string_view::npos ? item : trimmed(item.substr(0, as));
    const std::string_view local =
        as == std::string_view::npos ? item : trimmed(item.substr(as + 4));
    if (!is_name(own) || !is_name(local)) return std::nullopt;
    result.pattern += std::string(own) + (own == local ? "" : ": " + std::string(local)) + ", ";
  }
  result.pattern += "}";
  return result;
}

// The name a line "export function f(...", "export const f = ..." and the like exports.
std::optional<std::string> parse_export(std::string_view rest) {
  for (const std::string_view kind : {"async function ", "function ", "const ", "class "}) {
    if (!rest.starts_with(kind)) continue;
    rest.remove_prefix(kind.size());
    size_t n = 0;
    while (n < rest.size() && name_char(rest[n])) ++n;
    if (is_name(rest.substr(0, n))) return std::string(rest.substr(0, n));
  }
  return std::nullopt;
}

// A line of the module's own code, outside any function (prettier's layout indents every
// line within one), that waits: the joined module runs in a function that cannot.
bool waits_at_top(std::string_view line) {
  return !line.empty() && line[0] != ' ' && line.find("await ") != std::string_view::npos &&
         !line.starts_with("async function ") && !line.starts_with("export async function ");
}

std::optional<Module> parse_module(std::string_view text) {
  Module m;
  std::string statement;  // an import being read, when it spans lines
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!statement.empty() || line.starts_with("import ")) {
      statement += std::string(line) + "\n";
      if (!trimmed(line).ends_with(';')) continue;
      std::optional<Import> import = parse_import(trimmed(statement));
      if (!import) return std::nullopt;
      m.imports.push_back(std::move(*import));
      statement.clear();
      continue;
    }
    std::string_view code = line;
    if (line.starts_with("export ")) {
      code.remove_prefix(7);
      std::optional<std::string> name = parse_export(code);
      if (!name) return std::nullopt;
      m.exports.push_back(std::move(*name));
    }
    if (waits_at_top(code)) return std::nullopt;
    m.body += std::string(code) + "\n";
  }
  if (!statement.empty()) return std::nullopt;
  return m;
}

using Modules = std::map<std::string, std::optional<Module>, std::less<>>;

// Appends `name` and what it imports to `order`, what is imported first, in the order the
// browser runs them; false when one cannot be joined.
bool visit(const Modules& modules, const std::string& name, std::vector<std::string>& order,
           std::set<std::string>& visiting) {
  for (const std::string& done : order)
    if (done == name) return true;
  const auto it = modules.find(name);
  if (it == modules.end() || !it->second || !visiting.insert(name).second) return false;
  for (const Import& i : it->second->imports)
    if (!visit(modules, i.from, order, visiting)) return false;
  visiting.erase(name);
  order.push_back(name);
  return true;
}

// The modules in `order`, each a function given what it imports from those before it and
// returning what it exports.
std::string joined(const Modules& modules, const std::vector<std::string>& order) {
  std::string out = "// " + order.back() + " and what it imports, each module in a function.\n";
  std::map<std::string, size_t, std::less<>> index;
  for (const std::string& name : order) {
    const Module& m = *modules.find(name)->second;
    std::string patterns, values;
    for (const Import& i : m.imports) {
      patterns += (patterns.empty() ? "" : ", ") + i.pattern;
      values += (values.empty() ? "$" : ", $") + std::to_string(index.at(i.from));
    }
    std::string exports;
    for (const std::string& e : m.exports) exports += e + ", ";
    const size_t k = index.size();
    index.emplace(name, k);
    out += "// " + name + "\nconst $" + std::to_string(k) + " = ((" + patterns + ") => {\n" +
           m.body + "return { " + exports + "};\n})(" + values + ");\n";
  }
  return out;
}

// Whether another script of `files` names `name` as a module of its own folder.
bool imported(std::span<const PageFile> files, std::string_view name) {
  for (const PageFile& f : files)
    if (f.name != name && f.name.ends_with(".js"))
      for (const char quote : {'\'', '"'})
        if (f.bytes.find(quote + ("./" + std::string(name)) + quote) != std::string_view::npos)
          return true;
  return false;
}

}  // namespace

std::map<std::string, std::string, std::less<>> joined_scripts(std::span<const PageFile> files) {
  Modules modules;
  for (const PageFile& f : files)
    if (f.name.ends_with(".js")) modules.emplace(std::string(f.name), parse_module(f.bytes));
  std::map<std::string, std::string, std::less<>> result;
  for (const auto& [name, m] : modules) {
    std::vector<std::string> order;
    std::set<std::string> visiting;
    if (!imported(files, name) && visit(modules, name, order, visiting))
      result.emplace(name, joined(modules, order));
  }
  return result;
}

}  // namespace pv
