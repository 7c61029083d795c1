// The helpers every subsystem shares for page text, typed characters, unguessable names,
// descriptors and state put back when a handler throws.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>

#include "platform/html_parser.hpp"
#include "platform/random.hpp"
#include "platform/scope_guard.hpp"
#include "platform/unique_fd.hpp"
#include "platform/vbtext.hpp"

namespace pv {
namespace {

// Each case appends to "x", so a rejected code must leave earlier text untouched. Widths are 1
// byte up to 0x7F, 2 up to 0x7FF, 3 up to 0xFFFF and 4 up to 0x10FFFF. Above that, and for -1 cast
// to char32_t, nothing is added.
TEST(Utf8, EncodesEachWidthAndDropsWhatIsNoCodePoint) {
  const struct {
    char32_t code;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, ""},
      {static_cast<char32_t>(-1), ""},  // a negative key code from the page
  };
  for (const auto& c : cases) {
    std::string out = "x";
    append_utf8(out, c.code);
    EXPECT_EQ(out, "x" + c.bytes) << static_cast<uint32_t>(c.code);
  }
}

TEST(Utf8, FindsOffsetsAndCutsWithoutSplittingACharacter) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x90\x80\x80z";  // a, é, €, 𐀀, z
  // Character counts map to byte offsets: 3 characters (a, é, €) end at byte 6. Counts past the
  // end clamp to the size, 11, and a negative count gives 0.
  const size_t expected[] = {0, 1, 3, 6, 10, 11, 11};
  for (int64_t chars = 0; chars < 7; ++chars)
    EXPECT_EQ(byte_offset(text, chars), expected[chars]) << chars;
  EXPECT_EQ(byte_offset(text, -1), 0u);
  EXPECT_EQ(byte_offset("", 3), 0u);
  // A cut at a byte count keeps whole characters only.
  const size_t kept[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 11};
  for (size_t bytes = 0; bytes < 13; ++bytes)
    EXPECT_EQ(utf8_head(text, bytes), text.substr(0, kept[bytes])) << bytes;
}

// A move empties the source and leaves the descriptor open; the last owner closes it when
// destroyed. release hands it back without closing it, and close returns true and leaves the
// holder invalid.
TEST(UniqueFd, ClosesWithItsLastOwnerAndNotWhatItHandedOn) {
  const auto is_open = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    UniqueFd first(fd);
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), fd);
    EXPECT_TRUE(is_open(fd));
  }
  EXPECT_FALSE(is_open(fd));
  fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  {
    UniqueFd owner(fd);
    EXPECT_EQ(owner.release(), fd);
  }
  EXPECT_TRUE(is_open(fd));
  UniqueFd again(fd);
  EXPECT_TRUE(again.close());
  EXPECT_FALSE(is_open(fd));
  EXPECT_FALSE(again.valid());
}

// The five markup and quote characters become references and a tab becomes &#9;; multi-byte UTF-8
// passes through. The loop parses each escaped value back in both quote styles, including text
// that already looks like references or closes a tag.
TEST(HtmlEscaped, WritesMarkupAndQuotesAsReferencesThatReadBackAsTheText) {
  EXPECT_EQ(html_escaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  EXPECT_EQ(html_escaped("tab\there"), "tab&#9;here");
  EXPECT_EQ(html_escaped("caf\xC3\xA9"), "caf\xC3\xA9");  // wider characters as they are
  // Whatever the text, a field written with it holds it whole, in either quoting.
  const std::string texts[] = {"it's \"quoted\"", "</form><input name=x>", "&amp; &#39;",
                               "caf\xC3\xA9 & co", "' onclick='x"};
  for (const std::string& text : texts) {
    for (const char quote : {'"', '\''}) {
      const HtmlDom dom = parse_html(std::string("<input type=hidden id=f value=") + quote +
                                     html_escaped(text) + quote + ">");
      ASSERT_EQ(dom.fields.size(), 1u) << text;
      EXPECT_EQ(dom.fields[0].value, text);
    }
  }
}

// The length is two hex digits per byte, so 0 bytes gives an empty string; every non-empty result
// must differ from those before it.
TEST(RandomHex, GivesFreshLowerCaseDigitsOfTheAskedLength) {
  std::set<std::string> seen;
  for (const size_t bytes : {size_t{0}, size_t{8}, size_t{16}, size_t{300}}) {
    const std::optional<std::string> hex = random_hex(bytes);
    ASSERT_TRUE(hex.has_value());
    EXPECT_EQ(hex->size(), 2 * bytes);
    EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos) << *hex;
    if (bytes > 0) {
      EXPECT_TRUE(seen.insert(*hex).second) << *hex;
    }
  }
  EXPECT_NE(random_hex(16), random_hex(16));
}

TEST(ScopeGuard, PutsStateBackOnReturnOrOnlyOnThrowAsAsked) {
  // Both counters rise before the guards. on_scope_exit undoes always on every exit, while
  // on_scope_failure undoes on_throw only when the scope is left by a throw.
  const auto run = [](bool fail, int& always, int& on_throw) {
    ++always;
    ++on_throw;
    const auto a = on_scope_exit([&] { --always; });
    const auto b = on_scope_failure([&] { --on_throw; });
    if (fail) throw std::runtime_error("handler failed");
  };
  int always = 0, on_throw = 0;
  run(false, always, on_throw);
  EXPECT_EQ(always, 0);
  EXPECT_EQ(on_throw, 1);
  EXPECT_THROW(run(true, always, on_throw), std::runtime_error);
  EXPECT_EQ(always, 0);
  EXPECT_EQ(on_throw, 1);
  // A guard inside a handler that runs while another exception unwinds counts only its own.
  try {
    struct Unwinding {
      int& n;
      ~Unwinding() {
        const auto b = on_scope_failure([this] { ++n; });
      }
    } u{on_throw};
    throw std::runtime_error("outer");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(on_throw, 1);
}

}  // namespace
}  // namespace pv
