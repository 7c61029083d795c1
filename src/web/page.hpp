// The page's files, built into the program from src/web/page/ (wire.md, which documents
// the messages, is not served) by tools/pagegen, as the server sends them.
#pragma once

#include <span>
#include <string_view>

namespace pv {

struct PageFile {
  std::string_view name;  // "main.js"
  // index.html: "{{SECRET}}" stands for the launch's secret. A page's own module (main.js,
  // dnd.js, sim.js) comes joined with what it imports (web/page_script.hpp).
  std::string_view bytes;
  std::string_view type;   // the Content-Type it is served with
  std::string_view tag{};  // its validator (ETag): the same bytes give the same tag
};

// Every page file, in the order of their names.
std::span<const PageFile> page_files();

}  // namespace pv
