// The published state and its changes as JSON text, written on every publish: the same
// text as the library's dump (no spaces, text other than ASCII as it is, bytes that are
// not UTF-8 replaced), but a string is escaped in runs, not decoded character by
// character.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pv {

// Appends the text of `value` to `out`.
void append_json(const nlohmann::json& value, std::string& out);

// The length of the UTF-8 sequence at `s[at]` when it is whole and well formed (no longer
// form than needed, no surrogate, nothing beyond U+10FFFF), else 0.
size_t utf8_sequence(std::string_view s, size_t at);

inline std::string json_text(const nlohmann::json& value) {
  std::string out;
  append_json(value, out);
  return out;
}

}  // namespace pv
