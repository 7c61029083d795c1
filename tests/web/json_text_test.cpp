#include "web/json_text.hpp"

#include <gtest/gtest.h>

#include <limits>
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
      // fractions: written by the library's own shortest form, not finite as null
      -0.0,
      0.1,
      1e21,
      1e-7,
      5e-324,
      -1e-310,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::lowest(),
      std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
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

// Strings are copied eight plain bytes at a time: every byte, and every character beyond
// ASCII whole or cut short, at every place of a block and of the block after it, is still
// escaped, kept or replaced as the library does.
TEST(JsonText, EveryByteAtEveryPlaceOfABlockIsWrittenAsTheLibraryWrites) {
  std::vector<std::string> middles;
  for (int b = 0; b < 256; ++b) middles.emplace_back(1, static_cast<char>(b));
  for (const std::string c : {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"}) {
    middles.push_back(c);
    middles.push_back(c.substr(0, c.size() - 1));
  }
  for (const std::string& middle : middles)
    for (size_t before = 0; before < 16; ++before)
      for (size_t after : {0, 1, 7, 8, 9}) {
        const json t = std::string(before, 'a') + middle + std::string(after, 'z');
        ASSERT_EQ(json_text(t), library(t)) << library(t);
      }
}

}  // namespace
}  // namespace pv::testing
