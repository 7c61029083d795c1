#include "web/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pv::testing {
namespace {

using nlohmann::json;

std::string library(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The text is the library's, byte for byte, for every kind of value and every kind of
// character: escapes, text beyond ASCII, and bytes that are not UTF-8 (replaced).
TEST(JsonText, WritesWhatTheLibraryWrites) {
  const std::vector<std::string> texts = {
      "",
      "plain text of a question page",
      "<td valign=\"top\">1.) a \"quoted\" \\ back\\slash</td>",
      std::string("\x00\x01\x08\x09\x0a\x0b\x0c\x0d\x1f\x20\x7f", 11),
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf",
      "\xc3",                  // cut short
      "a\x80z",                // a lone continuation
      "\xc0\xaf",              // too long a form
      "\xe0\x80\xaf",          // too long a form
      "\xed\xa0\x80",          // a surrogate
      "\xf4\x90\x80\x80",      // beyond U+10FFFF
      "\xf5\x80\x80\x80",      // no such lead
      "\xe2\x82",              // cut short at the end
      "ok \xe2\x28\xa1 then",  // a bad continuation
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(library(json(t)));
    EXPECT_EQ(json_text(json(t)), library(json(t)));
    const json keyed = {{t, t}, {"n", 1}};
    EXPECT_EQ(json_text(keyed), library(keyed));
  }
  const json values = {
      nullptr,
      true,
      false,
      0,
      -1,
      42,
      INT64_MIN,
      INT64_MAX,
      UINT64_MAX,
      0.5,
      -1e300,
      3.0,
      json::array(),
      json::object(),
      json::array({json::array({1, "x"}), json::object()}),
      json{{"windows", {{{"name", "quest"}, {"controls", {{{"caption", "Next ->"}}}}}}}},
  };
  for (const json& v : values) {
    SCOPED_TRACE(library(v));
    EXPECT_EQ(json_text(v), library(v));
  }
  EXPECT_EQ(json_text(values), library(values));
}

}  // namespace
}  // namespace pv::testing
