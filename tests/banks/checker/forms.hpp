// The forms a figure table counts by: of a simulator check's key and value, and of an
// accepted fill-in reply.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "banks/checker/figures.hpp"

namespace pv::bankcheck {

CheckKey key_form(const std::string& key, const std::string& value);
CheckValue value_form(const std::string& v);
// "command 18, device 4": the forms that occur, in the order of their enumeration.
std::string forms_text(const std::map<CheckKey, int>& counts);
std::string forms_text(const std::map<CheckValue, int>& counts);

bool has_form(std::string_view a, Form f);
// "a numeral", "a number in words", ...: for failure lines.
const char* form_name(Form f);

}  // namespace pv::bankcheck
