// The connection machine: what each phase reads, answers and waits for, and the one place
// that moves a connection to a phase with its deadline.
#include "web/http_connection.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/vbtext.hpp"
#include "web/http_parse.hpp"

namespace pv::http {
namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr auto kDrainTime = std::chrono::milliseconds(500);

const char* reason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

bool has_body(int status) {
  return status != 204 && status != 304 && status >= 200;
}

}  // namespace

void Server::enter(Connection& c, Phase phase, Clock::duration wait) {
  c.phase = phase;
  c.deadline = Clock::now() + wait;
  // One that has not shown it may ask for anything has a short time in all to be heard;
  // what we answer it has the send time of its own.
  if (!c.trusted && !c.sends() && phase != Phase::Draining)
    c.deadline = std::min(c.deadline, c.accepted + limits_.untrusted_time);
}

// How much more a connection may hold: while its head is incomplete no more than the head
// limit, so a client that has not passed the check costs little whatever it sends.
size_t Server::room(const Connection& c) const {
  const size_t head = limits_.header_bytes + 1;
  switch (c.phase) {
    case Phase::Head:
    case Phase::Waiting:  // what comes meanwhile is the next request's head
    case Phase::StreamWaiting:
      return c.in.size() < head ? head - c.in.size() : 0;
    case Phase::Body:
      return c.in.size() < c.body_wanted + head ? c.body_wanted + head - c.in.size() : 0;
    case Phase::Draining:
      return SIZE_MAX;  // read and dropped
    case Phase::Sending:
    case Phase::StreamSending:
    case Phase::StreamSendingWoken:
      return 0;
  }
  return 0;
}

void Server::read_from(Connection& c) {
  char buf[16 * 1024];
  while (!c.closed && !c.peer_closed) {
    const size_t want = std::min(sizeof buf, room(c));
    if (want == 0) break;
    const ssize_t n = ::recv(c.fd.get(), buf, want, 0);
    if (n == 0) {
      c.peer_closed = true;
      break;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) c.closed = true;
      break;
    }
    if (c.phase == Phase::Draining) continue;
    // A request's time runs from its first byte.
    if (c.phase == Phase::Head && c.in.empty()) {
      enter(c, Phase::Head, limits_.header_time);
      c.in.reserve(limits_.header_bytes + 1);
    }
    c.in.append(buf, static_cast<size_t>(n));
    advance(c);
    // Less than asked for: the socket is empty for now (the poll says when it is not),
    // so no call is spent to hear that it would block.
    if (static_cast<size_t>(n) < want) break;
  }
  after_peer_closed(c);
}

// A client that has closed its side still hears the answers to what it sent, then the
// connection closes; one whose request is waiting hears it now.
void Server::after_peer_closed(Connection& c) {
  if (c.closed || !c.peer_closed) return;
  if (c.waits())
    call_waiting(c, true);
  else if (!c.sends())
    c.closed = true;
}

void Server::advance(Connection& c) {
  if (c.closed) return;
  if (c.phase == Phase::Head && !take_head(c)) return;
  if (c.phase != Phase::Body || c.in.size() < c.body_wanted) return;
  c.request.body = c.in.substr(0, c.body_wanted);
  c.in.erase(0, c.body_wanted);
  dispatch(c);
}

// Reads the request line and headers once they are all in; false while they are not (or
// when the request was answered already).
bool Server::take_head(Connection& c) {
  const size_t end = scan_head(c.in, c.head_scanned);
  if (end == kBadHead) {
    answer_error(c, 400);
    return false;
  }
  if (end == std::string::npos) {
    if (c.in.size() > limits_.header_bytes) answer_error(c, 431);
    return false;
  }
  if (end + 4 > limits_.header_bytes) {
    answer_error(c, 431);
    return false;
  }
  Request req;
  bool close_after = false;
  const int bad =
      parse_head(std::string_view(c.in).substr(0, end), limits_.headers, req, close_after);
  c.in.erase(0, end + 4);
  c.head_scanned = 0;
  c.close_after = close_after;
  if (bad != 0) {
    answer_error(c, bad);
    return false;
  }
  req.received = Clock::now();
  c.head_only = req.method == "HEAD";
  if (c.head_only) req.method = "GET";
  c.request = std::move(req);
  Response refused;
  if (check_ && check_(c.request, refused)) {
    c.close_after = true;  // its body, if any, is not read
    answer(c, std::move(refused));
    return false;
  }
  c.trusted = true;
  return take_body_length(c);
}

bool Server::take_body_length(Connection& c) {
  // A chunked body has no size to check before it is read.
  if (!c.request.get_header_value("Transfer-Encoding").empty()) {
    answer_error(c, 411);
    return false;
  }
  const std::string length = c.request.get_header_value("Content-Length");
  c.body_wanted = 0;
  if (!length.empty()) {
    if (length.size() > 12 || length.find_first_not_of("0123456789") != std::string::npos) {
      answer_error(c, 400);
      return false;
    }
    c.body_wanted = std::stoull(length);
    if (c.body_wanted > limits_.body_bytes) {
      answer_error(c, 413);
      return false;
    }
  }
  if (c.body_wanted > 0 && iequals(c.request.get_header_value("Expect"), "100-continue")) {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    (void)!::send(c.fd.get(), kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
  }
  enter(c, Phase::Body, limits_.body_time);
  return true;
}

void Server::dispatch(Connection& c) {
  const auto it = routes_.find({c.request.method, c.request.path});
  if (it == routes_.end()) {
    const bool other_method = std::any_of(routes_.begin(), routes_.end(), [&](const auto& r) {
      return r.first.second == c.request.path;
    });
    answer_error(c, other_method ? 405 : 404);
    return;
  }
  Response res;
  try {
    it->second(c.request, res);
  } catch (const std::exception&) {
    answer_error(c, 500);
    return;
  }
  if (res.wait_ > Clock::duration::zero() || res.streamed_) {
    if (room_to_wait() && (!res.streamed_ || can_stream(c))) {
      c.waiting = &it->second;
      if (res.streamed_)
        start_stream(c, std::move(res));
      else
        enter(c, Phase::Waiting, res.wait_);
      return;
    }
    // Too many wait already, or a stream it cannot have: this one is answered now.
    c.request.last_call = true;
    res = Response{};
    it->second(c.request, res);
  }
  answer(c, std::move(res));
}

// A stream needs a body to stream in and a client that reads chunks; a request that
// cannot have one hears what a last call gives.
bool Server::can_stream(const Connection& c) {
  return !c.head_only && c.request.chunks;
}

bool Server::room_to_wait() const {
  const size_t waiting = std::count_if(connections_.begin(), connections_.end(),
                                       [](const auto& o) { return o->waits(); });
  return waiting < limits_.waiting && !stopping_;
}

void Server::call_waiting(Connection& c, bool last_call) {
  c.request.last_call = last_call;
  const bool streaming = c.streams();
  Response res;
  try {
    (*c.waiting)(c.request, res);
  } catch (const std::exception&) {
    // The head of a stream is out: its reply ends where it is.
    if (streaming)
      send_part(c, Response{}, true);
    else
      answer_error(c, 500);
    return;
  }
  if (res.wait_ > Clock::duration::zero() && !res.streamed_ && !last_call) return;  // not yet
  const bool last = last_call || !res.streamed_;
  if (streaming)
    send_part(c, std::move(res), last);
  else if (!last && can_stream(c))
    start_stream(c, std::move(res));
  else
    answer(c, std::move(res));
}

void Server::rerun_waiting(bool last_call) {
  for (auto& c : connections_) {
    if (c->closed) continue;
    if (c->waits())
      call_waiting(*c, last_call);
    else if (c->phase == Phase::StreamSending)
      c->phase = Phase::StreamSendingWoken;  // the part's send time stands
  }
}

void Server::answer_error(Connection& c, int status) {
  Response res;
  res.status = status;
  if (error_) error_(status, res);
  c.close_after = c.close_after || status >= 400;
  answer(c, std::move(res));
}

std::string Server::head_of(const Connection& c, const Response& res) const {
  std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
  for (const auto& [name, value] : default_headers_)
    if (res.get_header_value(name).empty()) out += name + ": " + value + "\r\n";
  for (const auto& [name, value] : res.headers) out += name + ": " + value + "\r\n";
  if (c.close_after) out += "Connection: close\r\n";
  return out;
}

// The file a reply sends, checked: a regular file within the size limit. Its size, or a
// status that refuses it.
bool Server::open_file(Connection& c, const Response& res, uint64_t& size) {
  UniqueFd fd(res.file_fd_ ? ::fcntl(res.file_fd_->get(), F_DUPFD_CLOEXEC, 0)
                           : ::open(res.file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat st {};
  const bool ok = fd.valid() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
  if (!ok || static_cast<uint64_t>(st.st_size) > limits_.file_bytes) {
    answer_error(c, ok ? 413 : 404);
    return false;
  }
  c.file = std::move(fd);
  c.file_left = size = static_cast<uint64_t>(st.st_size);
  return true;
}

void Server::answer(Connection& c, Response res) {
  c.pieces = std::move(res.pieces_);
  c.piece = c.piece_at = 0;
  uint64_t length = 0;
  for (const auto& p : c.pieces) length += p->size();
  if ((!res.file_.empty() || res.file_fd_) && !open_file(c, res, length)) return;
  c.out = head_of(c, res);
  if (has_body(res.status)) c.out += "Content-Length: " + std::to_string(length) + "\r\n";
  c.out += "\r\n";
  c.out_at = 0;
  if (c.head_only || !has_body(res.status)) {
    c.pieces.clear();
    c.file.reset();
    c.file_left = 0;
  }
  enter(c, Phase::Sending, limits_.send_time);
  write_to(c);
}

// The head of a streamed reply goes out with its first part.
void Server::start_stream(Connection& c, Response res) {
  c.out = head_of(c, res) + "Transfer-Encoding: chunked\r\n\r\n";
  c.out_at = 0;
  send_part(c, std::move(res), false);
}

// One chunk of a streamed reply (none for no content), and the chunk that ends it after
// the last part.
void Server::send_part(Connection& c, Response res, bool last) {
  c.pieces.clear();
  c.piece = c.piece_at = 0;
  uint64_t length = 0;
  for (const auto& p : res.pieces_) length += p->size();
  if (length > 0) {
    char size[24];
    std::snprintf(size, sizeof size, "%llx\r\n", static_cast<unsigned long long>(length));
    c.pieces.push_back(std::make_shared<const std::string>(size));
    c.pieces.insert(c.pieces.end(), res.pieces_.begin(), res.pieces_.end());
    c.pieces.push_back(std::make_shared<const std::string>("\r\n"));
  }
  if (last) {
    static const auto kEnd = std::make_shared<const std::string>("0\r\n\r\n");
    c.pieces.push_back(kEnd);
  } else {
    ++c.request.parts;
    c.request.mark = res.mark_;
    c.part_wait = res.wait_;
  }
  enter(c, last ? Phase::Sending : Phase::StreamSending, limits_.send_time);
  write_to(c);
}

bool Server::fill_from_file(Connection& c) {
  c.out.resize(static_cast<size_t>(std::min<uint64_t>(kChunk, c.file_left)));
  const ssize_t n = ::read(c.file.get(), c.out.data(), c.out.size());
  if (n <= 0) return false;  // the file shrank or failed: the client sees a short reply
  c.out.resize(static_cast<size_t>(n));
  c.out_at = 0;
  c.file_left -= static_cast<uint64_t>(n);
  return true;
}

size_t Server::Connection::unsent(iovec* parts, size_t most) const {
  size_t n = 0;
  if (out_at < out.size() && n < most)
    parts[n++] = {const_cast<char*>(out.data()) + out_at, out.size() - out_at};
  for (size_t p = piece, at = piece_at; p < pieces.size() && n < most; ++p, at = 0)
    if (at < pieces[p]->size())
      parts[n++] = {const_cast<char*>(pieces[p]->data()) + at, pieces[p]->size() - at};
  return n;
}

void Server::Connection::sent(size_t n) {
  const size_t head = std::min(n, out.size() - out_at);
  out_at += head;
  n -= head;
  while (piece < pieces.size() && n >= pieces[piece]->size() - piece_at) {
    n -= pieces[piece]->size() - piece_at;
    ++piece;
    piece_at = 0;
  }
  piece_at += n;
}

// Each send on the loopback costs a trip through the network stack and wakes the reader,
// so what is ready of a reply (a stream's part is three pieces) goes out in one call.
void Server::write_to(Connection& c) {
  while (!c.closed) {
    iovec parts[16];
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = c.unsent(parts, std::size(parts));
    if (message.msg_iovlen == 0) {
      if (c.file_left == 0) break;
      if (!fill_from_file(c)) c.closed = true;
      continue;
    }
    const ssize_t n = ::sendmsg(c.fd.get(), &message, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) c.closed = true;
      return;
    }
    c.sent(static_cast<size_t>(n));
    enter(c, c.phase, limits_.send_time);  // the client takes bytes: its time starts again
  }
  if (!c.closed) next_request(c);
}

// All sent: the connection waits for its next request, or for the next part of its
// stream.
void Server::next_request(Connection& c) {
  c.file.reset();
  c.pieces.clear();
  c.out.clear();
  c.out_at = 0;
  if (c.streams()) {
    const bool woken = c.phase == Phase::StreamSendingWoken;
    enter(c, Phase::StreamWaiting, c.part_wait);
    const bool last_call = stopping_ || c.peer_closed;
    if (woken || last_call) call_waiting(c, last_call);
    return;
  }
  if (c.close_after && (stopping_ || c.peer_closed)) {
    c.closed = true;
    return;
  }
  if (c.close_after) {
    ::shutdown(c.fd.get(), SHUT_WR);
    enter(c, Phase::Draining, kDrainTime);
    std::string().swap(c.in);
    return;
  }
  c.request = Request{};
  c.waiting = nullptr;
  enter(c, Phase::Head, c.in.empty() ? limits_.idle_time : limits_.header_time);
  advance(c);
  after_peer_closed(c);
}

void Server::expire(Clock::time_point now) {
  for (auto& c : connections_) {
    if (c->closed || c->deadline > now) continue;
    switch (c->phase) {
      case Phase::Head:
        if (c->in.empty())
          c->closed = true;  // idle between requests
        else
          answer_error(*c, 408);
        break;
      case Phase::Body:
        answer_error(*c, 408);
        break;
      case Phase::Waiting:
      case Phase::StreamWaiting:
        call_waiting(*c, true);
        break;
      case Phase::Sending:  // the client takes nothing
      case Phase::StreamSending:
      case Phase::StreamSendingWoken:
      case Phase::Draining:
        c->closed = true;
        break;
    }
  }
}

}  // namespace pv::http
