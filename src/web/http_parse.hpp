// Reading a request's head: where it ends, and what its request line and headers say. Every
// rule that could let two readers see two different requests in the same bytes lives here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/http.hpp"

namespace pv::http {

inline constexpr size_t kBadHead = static_cast<size_t>(-2);

// Where the head in `in` ends (at its blank line), npos while it is incomplete, or kBadHead
// for a CR or LF that is not part of a line end, or a NUL: lines are read one way only.
// `scanned` keeps how far it looked, so each byte is looked at once however the head
// arrives; it starts at 0 for each head.
size_t scan_head(const std::string& in, size_t& scanned);

// The request line and headers (without the blank line that ends them) into `req`; 0, or
// the status that refuses them. `close_after` tells whether the connection ends after it.
int parse_head(std::string_view head, size_t max_headers, Request& req, bool& close_after);

// The first header of that name (case-insensitive); "" when there is none.
std::string header_value(const std::vector<std::pair<std::string, std::string>>& headers,
                         std::string_view name);

}  // namespace pv::http
