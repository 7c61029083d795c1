// The page's scripts as the browser gets them. A page names one module; fetched module by
// module, its imports come as a waterfall of requests and the browser links each, so a
// module no other imports (a page's own) is served with what it imports joined into it:
// one script, the same code, each module in a function of its own, run in the order the
// browser would run them. The build joins them once (tools/pagegen), into the page's table.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>

#include "web/page.hpp"

namespace pv {

// The page modules of `files` (the scripts no other imports) that can be joined, by name,
// each as one script with what it imports. A module is joined when every module of its
// graph keeps to the forms joined here: `import { a, b as c } from './x.js';` and `export`
// before a function, const or class, no await outside a function, and no cycle.
std::map<std::string, std::string, std::less<>> joined_scripts(std::span<const PageFile> files);

}  // namespace pv
