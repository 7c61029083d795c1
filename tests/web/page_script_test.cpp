#include "web/page_script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/filesystem.hpp"

namespace pv::testing {
namespace {

constexpr std::string_view kJs = "text/javascript; charset=utf-8";

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A page module importing two, one of them also imported by the other, joined in the order
// the browser runs them: each module once, given what it imports, returning its exports.
TEST(PageScript, APageModuleIsJoinedWithWhatItImportsInTheOrderTheyRun) {
  const std::vector<PageFile> files = {
      {"page.js",
       "import {\n  shared,\n  twice as two,\n} from './b.js';\nimport { e } from './e.js';\n"
       "\nexport function f() {\n  return two(e);\n}\nf(shared);\n",
       kJs},
      {"b.js",
       "import { e } from './e.js';\nexport const shared = e;\nexport async function twice(x) "
       "{\n  return await x;\n}\n",
       kJs},
      {"e.js", "// e\nexport class e {}\n", kJs},
      {"page.css", "import {", "text/css; charset=utf-8"},
  };
  const auto joined = joined_scripts(files);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined.at("page.js"),
            "// page.js and what it imports, each module in a function.\n"
            "// e.js\nconst $0 = (() => {\n// e\nclass e {}\nreturn { e, };\n})();\n"
            "// b.js\nconst $1 = (({ e, }) => {\nconst shared = e;\nasync function twice(x) {\n"
            "  return await x;\n}\nreturn { shared, twice, };\n})($0);\n"
            "// page.js\nconst $2 = (({ shared, twice: two, }, { e, }) => {\n\nfunction f() {\n"
            "  return two(e);\n}\nf(shared);\nreturn { f, };\n})($1, $0);\n");
}

// A module whose graph holds a form not joined here is served as it is, as is every module
// another imports.
TEST(PageScript, AGraphOfAnotherFormIsLeftAsItIs) {
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"default.js", "export default 1;\n"},
      {"list.js", "export { a };\n"},
      {"star.js", "import * as all from './dep.js';\n"},
      {"side.js", "import './dep.js';\n"},
      {"far.js", "import { a } from '../dep.js';\n"},
      {"bare.js", "import { a } from 'dep.js';\n"},
      {"unended.js", "import {\n  a,\n"},
      {"waits.js", "const a = await fetch('/');\n"},
      {"gone.js", "import { a } from './nowhere.js';\n"},
      {"loops.js", "import { a } from './one.js';\n"},
      {"bad_dep.js", "import { b } from './bad.js';\n"},
      {"fine.js", "import { dep } from './dep.js';\nexport const useful = dep;\n"},
  };
  std::vector<PageFile> files;
  for (const auto& [name, text] : pages) files.push_back({name, text, kJs});
  files.push_back({"one.js", "import { b } from './two.js';\nexport const a = 1;\n", kJs});
  files.push_back({"two.js", "import { a } from './one.js';\nexport const b = 2;\n", kJs});
  files.push_back({"bad.js", "export let b = 1;\n", kJs});
  files.push_back({"dep.js", "export const dep = 1;\nexport const a = 2;\n", kJs});
  const auto joined = joined_scripts(files);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_TRUE(joined.contains("fine.js"));
}

// The program's own pages, as the build put them in the table: what the join makes of the
// page folder. The main page's script holds every module it imports once and none of the
// exercise pages'; each exercise page's script holds its own; every other file is as it is.
TEST(PageScript, TheTableHoldsEachOfTheProgramsPagesAsOneScript) {
  std::map<std::string, std::string> texts;  // the page folder's files, by name
  const DiskFileSystem disk("/", "/");
  for (const auto& entry :
       std::filesystem::directory_iterator(PREPVANT_SOURCE_DIR "/src/web/page/"))
    if (std::set<std::string>{".html", ".js", ".css"}.contains(entry.path().extension().string()))
      texts.emplace(entry.path().filename().string(), disk.read_all(entry.path().string()));
  std::vector<PageFile> sources;
  for (const auto& [name, text] : texts) sources.push_back({name, text, kJs});
  const auto joined = joined_scripts(sources);
  EXPECT_EQ(joined.size(), 3u);
  std::map<std::string_view, std::string_view> table;
  for (const PageFile& f : page_files()) table.emplace(f.name, f.bytes);
  ASSERT_EQ(table.size(), sources.size());
  for (const PageFile& f : sources) {
    const auto script = joined.find(f.name);
    EXPECT_EQ(table[f.name], script != joined.end() ? script->second : f.bytes) << f.name;
  }
  // Each file's validator is its own: a browser never takes one file for another.
  std::set<std::string_view> tags;
  for (const PageFile& f : page_files()) tags.insert(f.tag);
  EXPECT_EQ(tags.size(), page_files().size());
  EXPECT_EQ(page_files()[0].tag.size(), 18u);
  const std::string main(table.at("main.js"));
  for (const char* module :
       {"main", "dialogs", "dom", "keys", "menus", "pointer", "printer", "state", "tooltips",
        "transport", "web_browser", "windows", "controls", "control_makers", "control_kinds",
        "frame_keys", "stream_lines", "address"})
    EXPECT_EQ(count(main, "\n// " + std::string(module) + ".js\nconst $"), 1u) << module;
  EXPECT_EQ(count(main, "\nconst $"), 18u);
  for (const char* page : {"dnd.js", "sim.js"}) {
    const std::string script(table.at(page));
    EXPECT_EQ(count(script, "\n// exercise_link.js\nconst $"), 1u) << page;
    EXPECT_EQ(count(script, "\n// stream_lines.js\nconst $"), 1u) << page;
    EXPECT_EQ(count(script, "\n// address.js\nconst $"), 1u) << page;
    EXPECT_EQ(count(main, std::string("\n// ") + page), 0u) << page;
  }
  EXPECT_EQ(count(main, "\n// exercise_link.js"), 0u);
  EXPECT_EQ(count(std::string(table.at("dnd.js")), "\n// dnd_board.js\nconst $"), 1u);
  for (const auto& [name, script] : joined) {
    EXPECT_EQ(count(script, "\nimport "), 0u) << name;
    EXPECT_EQ(count(script, "\nexport "), 0u) << name;
  }
}

}  // namespace
}  // namespace pv::testing
