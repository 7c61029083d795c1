/*
 * Reads a request's head from raw bytes. The connection calls scan_head as bytes arrive, keeping
 * and resetting its offset for each head, to find the blank line that ends it. It then passes the
 * bytes before that line to parse_head, which fills the Request's method, decoded path, query
 * parameters and headers, and returns 0 or the status that refuses the head. Request lookups take
 * the first header of a name, through header_value.
 */
#include "web/http_parse.hpp"

#include "platform/vbtext.hpp"

namespace pv::http {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' not followed by two hex digits is kept as it is, so "%4g" stays three characters. '+'
// becomes a blank only in query text.
std::string decode(std::string_view s, bool plus_is_blank) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += plus_is_blank && s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

// Empty pairs, as in "a&&b", are skipped. A name without '=' gets "", and a repeated name keeps
// all its values in the multimap.
std::multimap<std::string, std::string> parse_query(std::string_view q) {
  std::multimap<std::string, std::string> params;
  while (!q.empty()) {
    const size_t amp = q.find('&');
    const std::string_view pair = q.substr(0, amp);
    const size_t eq = pair.find('=');
    if (!pair.empty())
      params.emplace(decode(pair.substr(0, eq), true),
                     eq == std::string_view::npos ? "" : decode(pair.substr(eq + 1), true));
    if (amp == std::string_view::npos) break;
    q.remove_prefix(amp + 1);
  }
  return params;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// One Host, one Transfer-Encoding, and one Content-Length value: a second one of them
// could be read differently by whoever stands in front of us.
bool unambiguous_framing(const std::vector<std::pair<std::string, std::string>>& headers) {
  int hosts = 0, encodings = 0;
  const std::string* length = nullptr;
  for (const auto& [name, value] : headers) {
    hosts += iequals(name, "Host") ? 1 : 0;
    encodings += iequals(name, "Transfer-Encoding") ? 1 : 0;
    if (!iequals(name, "Content-Length")) continue;
    // A repeated Content-Length passes only with identical text: "5" twice passes, "5" then "6" is
    // refused.
    if (length != nullptr && *length != value) return false;
    length = &value;
  }
  return hosts <= 1 && encodings <= 1;
}

// The header lines after the request line: 0, or the status that refuses them.
int parse_headers(std::string_view head, size_t from, size_t max_headers, Request& req) {
  // `from` is where the request line's CRLF starts, so each line begins at at+2. The head has no
  // final CRLF, so the last line runs to its end, and a head with no header lines (npos) skips the
  // loop.
  for (size_t at = from; at != std::string_view::npos;) {
    const size_t next = head.find("\r\n", at + 2);
    const std::string_view h =
        head.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
    at = next;
    const size_t colon = h.find(':');
    // No folded lines, no blank before the colon.
    if (colon == std::string_view::npos || colon == 0 || h[0] == ' ' || h[0] == '\t' ||
        h.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
      return 400;
    // With max_headers 2, the third header line gives 431.
    if (req.headers.size() == max_headers) return 431;
    req.headers.emplace_back(std::string(h.substr(0, colon)),
                             std::string(trim_blanks(h.substr(colon + 1))));
  }
  return unambiguous_framing(req.headers) ? 0 : 400;
}

}  // namespace

size_t scan_head(const std::string& in, size_t& scanned) {
  for (size_t& i = scanned; i < in.size(); ++i) {
    const char ch = in[i];
    if (ch == '\0') return kBadHead;
    if (ch == '\r') {
      // `i` is `scanned` itself, so it stays on this CR, and the next call checks it again once
      // its following byte is in.
      if (i + 1 == in.size()) break;  // its LF may come next
      if (in[i + 1] != '\n') return kBadHead;
    } else if (ch == '\n') {
      if (i == 0 || in[i - 1] != '\r') return kBadHead;
      // Returns the index of the blank line's first CR: for "GET / HTTP/1.1\r\n\r\n" the LF at 17
      // gives 14, the head's length.
      if (i >= 3 && in.compare(i - 3, 4, "\r\n\r\n") == 0) return i - 3;
    }
  }
  return std::string::npos;
}

int parse_head(std::string_view head, size_t max_headers, Request& req, bool& close_after) {
  const size_t line_end = head.find("\r\n");
  const std::string_view line = head.substr(0, line_end);
  // The method is before the first space and the version after the last; a line with a single
  // space (sp2 == sp1) is refused.
  const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return 400;
  req.method = std::string(line.substr(0, sp1));
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if ((version != "HTTP/1.1" && version != "HTTP/1.0") || target.empty() || target[0] != '/')
    return 400;
  const size_t q = target.find('?');
  req.path = decode(target.substr(0, q), false);
  if (q != std::string_view::npos) req.params = parse_query(target.substr(q + 1));
  if (const int bad = parse_headers(head, line_end, max_headers, req); bad != 0) return bad;
  req.chunks = version == "HTTP/1.1";
  const std::string connection = req.get_header_value("Connection");
  // HTTP/1.0 closes unless it asks for keep-alive, and HTTP/1.1 stays open unless it asks to
  // close; each compares the whole value.
  close_after =
      version == "HTTP/1.0" ? !iequals(connection, "keep-alive") : iequals(connection, "close");
  return 0;
}

std::string header_value(const std::vector<std::pair<std::string, std::string>>& headers,
                         std::string_view name) {
  for (const auto& [n, v] : headers)
    if (iequals(n, name)) return v;
  // An absent header and one with an empty value both read as "".
  return {};
}

std::string Request::get_param_value(const std::string& key) const {
  const auto it = params.find(key);
  return it == params.end() ? std::string() : it->second;
}

std::string Request::get_header_value(const std::string& name) const {
  return header_value(headers, name);
}

}  // namespace pv::http
