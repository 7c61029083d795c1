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

// Strings are copied eight plain bytes at a time: every byte, at every place of a block
// and of the block after it, with a run before it of every length up to a block's, is
// still escaped, kept or replaced as the library does.
TEST(JsonText, EveryByteAtEveryPlaceOfABlockIsWrittenAsTheLibraryWrites) {
  for (int b = 0; b < 256; ++b)
    for (size_t before = 0; before < 16; ++before)
      for (size_t after : {0, 1, 7, 8, 9}) {
        std::string t(before, 'a');
        t += static_cast<char>(b);
        t.append(after, 'z');
        const std::string got = json_text(json(t)), want = library(json(t));
        ASSERT_EQ(got, want) << "byte " << b << " after " << before << " before " << after;
      }
}

TEST(JsonText, LongRunsAndTextBeyondAsciiAcrossBlocks) {
  std::vector<std::string> texts = {
      std::string(1000, 'x'),       std::string(1000, '"'),    std::string(1000, '\\'),
      std::string(1000, '\x1f'),    std::string(1000, '\x7f'), std::string(999, 'x') + '\n',
      '\t' + std::string(999, 'x'),
  };
  // A character beyond ASCII starting at every place of a block, one cut short too.
  for (const std::string c : {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"})
    for (size_t at = 0; at < 9; ++at) {
      texts.push_back(std::string(at, 'p') + c + std::string(9, 'q'));
      texts.push_back(std::string(at, 'p') + c.substr(0, c.size() - 1) + std::string(9, 'q'));
    }
  std::string mixed;
  for (int i = 0; i < 300; ++i) mixed += i % 7 == 0 ? "caf\xc3\xa9 \"q\" " : "plain text ";
  texts.push_back(mixed);
  for (const std::string& t : texts) {
    SCOPED_TRACE(t.substr(0, 20));
    EXPECT_EQ(json_text(json(t)), library(json(t)));
    const json keyed = {{t, 1}};
    EXPECT_EQ(json_text(keyed), library(keyed));
  }
}

TEST(JsonText, FractionsAreWrittenAsTheLibraryWrites) {
  using L = std::numeric_limits<double>;
  // Denormals among them: 5e-324, 1e-308 and -1e-310.
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      1e300,
                                      -1e300,
                                      0.1,
                                      -0.1,
                                      0.3333333333333333,
                                      2.0,
                                      1e21,
                                      1e-7,
                                      123456789.125,
                                      8.25,
                                      5e-324,
                                      -5e-324,
                                      1e-308,
                                      -1e-310,
                                      L::min(),
                                      L::max(),
                                      L::lowest(),
                                      L::epsilon(),
                                      L::infinity(),
                                      L::quiet_NaN()};
  for (double v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(json_text(json(v)), library(json(v)));
  }
  const json nested = {{"size", 8.25}, {"list", {0.5, -0.0, 1e-310}}};
  EXPECT_EQ(json_text(nested), library(nested));
}

}  // namespace
}  // namespace pv::testing
