/*
 * Sorts simulator check keys and values, and fill-in replies, into the forms a figure table
 * counts, and turns count maps into text for failure lines. key_form first tries a command check,
 * then an interface name as the key's first '_' part, then as its last part, and otherwise gives
 * device. value_form tests forms in a fixed order, so the first match wins. has_form and form_name
 * serve the Form enumeration.
 */
#include "banks/checker/forms.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace pv::bankcheck {

namespace {

// An interface's short name as check keys write it: "s0/0", "fa0/1", "g0/1", "lo0", "tu0".
bool interface_name(std::string_view s) {
  static const std::set<std::string_view> kShort = {"e", "fa", "g", "gi", "te", "s", "lo", "tu"};
  // The letters before the first digit must be one of the short names, and the rest may hold only
  // digits, '/', '.' and ':'. "fa0/1" passes; "fastethernet0/1" fails, and so does "s" with no
  // digit.
  const size_t digit = s.find_first_of("0123456789");
  return digit != std::string_view::npos && kShort.contains(s.substr(0, digit)) &&
         s.find_first_not_of("0123456789/.:", digit) == std::string_view::npos;
}

bool dotted_address(std::string_view s) {
  int parts = 0;
  for (size_t start = 0;; ++parts) {
    const size_t dot = s.find('.', start);
    // When no dot remains, dot - start is huge, so substr takes the rest of the string.
    const std::string_view part = s.substr(start, dot - start);
    if (part.empty() || part.size() > 3 || !all_of_chars(part, "0123456789") ||
        std::stoi(std::string(part)) > 255)
      return false;
    if (dot == std::string_view::npos) return parts == 3;
    start = dot + 1;
  }
}

const char* name(CheckKey k) {
  switch (k) {
    case CheckKey::command:
      return "command";
    case CheckKey::interface_first:
      return "interface first";
    case CheckKey::interface_last:
      return "interface last";
    case CheckKey::device:
      return "device";
  }
  // Reached only for a value that is none of the listed enumerators.
  return "?";
}

const char* name(CheckValue v) {
  switch (v) {
    case CheckValue::truth:
      return "true";
    case CheckValue::no:
      return "no";
    case CheckValue::number:
      return "number";
    case CheckValue::address:
      return "address";
    case CheckValue::capitals:
      return "capitals";
    case CheckValue::joined_words:
      return "joined words";
    case CheckValue::other:
      return "other";
  }
  return "?";
}

template <class E>
std::string counts_text(const std::map<E, int>& counts) {
  std::string out;
  // A std::map iterates in key order, so forms appear in enumeration order. Zero counts are
  // skipped, and with nothing left the text is "none".
  for (const auto& [form, n] : counts)
    if (n != 0)
      out += (out.empty() ? "" : ", ") + std::string(name(form)) + " " + std::to_string(n);
  return out.empty() ? "none" : out;
}

}  // namespace

CheckKey key_form(const std::string& key, const std::string& value) {
  if (command_check(key, value)) return CheckKey::command;
  // If the key has no '_', find returns npos and substr takes the whole key.
  if (interface_name(std::string_view(key).substr(0, key.find('_'))))
    return CheckKey::interface_first;
  const size_t last = key.rfind('_');
  if (last != std::string::npos && interface_name(std::string_view(key).substr(last + 1)))
    return CheckKey::interface_last;
  return CheckKey::device;
}

CheckValue value_form(const std::string& v) {
  // Order decides ties: "123" is a number before it can be capitals. An address needs dots, so it
  // never reaches number first. Capitals needs at least one upper-case letter, so
  // "GigabitEthernet", with its lower-case letters, falls through.
  if (v == "true") return CheckValue::truth;
  if (v == "no") return CheckValue::no;
  if (all_of_chars(v, "0123456789")) return CheckValue::number;
  if (dotted_address(v)) return CheckValue::address;
  if (all_of_chars(v, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") &&
      std::any_of(v.begin(), v.end(),
                  [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
    return CheckValue::capitals;
  if (v.find('_') != std::string::npos) return CheckValue::joined_words;
  return CheckValue::other;
}

std::string forms_text(const std::map<CheckKey, int>& counts) {
  return counts_text(counts);
}

std::string forms_text(const std::map<CheckValue, int>& counts) {
  return counts_text(counts);
}

bool has_form(std::string_view a, Form f) {
  constexpr std::string_view kDigits = "0123456789";
  constexpr std::string_view kWords = "abcdefghijklmnopqrstuvwxyz -";
  switch (f) {
    case Form::numeral:
      return all_of_chars(a, kDigits);
    case Form::grouped_numeral: {
      // 1 to 3 digits, then one or more groups of "," and 3 digits.
      const size_t lead = a.find(',');
      // For "1,234,567", the first ',' is at 1 and the 8 characters after it split into two groups
      // of four, each ',' plus 3 digits. "1234,567" fails because its first ',' is at 4.
      if (lead == std::string_view::npos || lead == 0 || lead > 3 || (a.size() - lead) % 4 != 0 ||
          !all_of_chars(a.substr(0, lead), kDigits))
        return false;
      for (size_t at = lead; at < a.size(); at += 4)
        if (a[at] != ',' || !all_of_chars(a.substr(at + 1, 3), kDigits)) return false;
      return true;
    }
    case Form::words:
      // At least one letter is required, so a reply of only spaces or hyphens is not words.
      return all_of_chars(a, kWords) && a.find_first_not_of(" -") != std::string_view::npos;
    case Form::hyphenated_words:
      return has_form(a, Form::words) && a.find('-') != std::string_view::npos;
    case Form::capitalised_words:
      // After a leading capital, the rest must be lower-case words, so "Twenty-one" passes and a
      // lone capital letter passes too.
      return !a.empty() && std::isupper(static_cast<unsigned char>(a[0])) &&
             (a.size() == 1 || all_of_chars(a.substr(1), kWords));
  }
  return false;
}

const char* form_name(Form f) {
  switch (f) {
    case Form::numeral:
      return "a numeral";
    case Form::grouped_numeral:
      return "a numeral with thousands separators";
    case Form::words:
      return "a number in words";
    case Form::hyphenated_words:
      return "a number in words with a hyphen";
    case Form::capitalised_words:
      return "a number in words with a capital";
  }
  return "?";
}

}  // namespace pv::bankcheck
