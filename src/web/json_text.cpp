#include "web/json_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pv {
namespace {

using nlohmann::json;

std::string library_text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void append_escaped(unsigned char c, std::string& out) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

// Whether the 8 bytes at `p` are all plain: printable ASCII other than '"' and '\\'. Each
// test marks a byte's top bit, and is exact for whether any byte has it.
bool plain_block(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kTops = kOnes * 0x80;
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  const auto zero_in = [](uint64_t v) { return (v - kOnes) & ~v & kTops; };
  const uint64_t control = (w - kOnes * 0x20) & ~w & kTops;
  return (control | zero_in(w ^ (kOnes * '"')) | zero_in(w ^ (kOnes * '\\')) | (w & kTops)) == 0;
}

// Appends `s` quoted and escaped; false (and `out` left as it was) when it is not UTF-8,
// whose replacement the library writes.
bool append_string(std::string_view s, std::string& out) {
  const size_t start = out.size();
  out += '"';
  size_t run = 0;  // the start of the bytes not yet copied
  for (size_t i = 0; i < s.size();) {
    if (s.size() - i >= 8 && plain_block(s.data() + i)) {
      i += 8;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t n = utf8_sequence(s, i);
      if (n == 0) {
        out.resize(start);
        return false;
      }
      i += n;
    } else if (c < 0x20 || c == '"' || c == '\\') {
      out.append(s.substr(run, i - run));
      append_escaped(c, out);
      run = ++i;
    } else {
      ++i;
    }
  }
  out.append(s.substr(run));
  out += '"';
  return true;
}

template <class T>
void append_number(T n, std::string& out) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  out.append(buf, end);
}

// A fraction as the library's dump writes it: its shortest form that reads back the same,
// with ".0" when it has no point or exponent, and "null" when it is not finite.
void append_fraction(double x, std::string& out) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  std::array<char, 64> buf;
  const char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), x);
  out.append(buf.data(), static_cast<size_t>(end - buf.data()));
}

// The length of the sequence a first byte announces; 0 for a byte that begins none (a
// continuation byte, or a lead too small or too large for any character).
size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

}  // namespace

size_t utf8_sequence(std::string_view s, size_t at) {
  const auto c = static_cast<unsigned char>(s[at]);
  const size_t n = sequence_length(c);
  if (n == 0 || at + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
  const auto second = n > 1 ? static_cast<unsigned char>(s[at + 1]) : 0;
  if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) ||
      (c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90))
    return 0;  // too long a form, a surrogate, or beyond U+10FFFF
  return n;
}

void append_json(const json& value, std::string& out) {
  switch (value.type()) {
    case json::value_t::object: {
      out += '{';
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) out += ',';
        if (!append_string(it.key(), out)) out += library_text(json(it.key()));
        out += ':';
        append_json(it.value(), out);
      }
      out += '}';
      return;
    }
    case json::value_t::array:
      out += '[';
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) out += ',';
        append_json(*it, out);
      }
      out += ']';
      return;
    case json::value_t::string:
      if (!append_string(value.get_ref<const std::string&>(), out)) out += library_text(value);
      return;
    case json::value_t::number_integer:
      append_number(value.get<json::number_integer_t>(), out);
      return;
    case json::value_t::number_unsigned:
      append_number(value.get<json::number_unsigned_t>(), out);
      return;
    case json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case json::value_t::null:
      out += "null";
      return;
    case json::value_t::number_float:
      append_fraction(value.get<json::number_float_t>(), out);
      return;
    default:
      out += library_text(value);
  }
}

}  // namespace pv
