// One client connection of the server and the phase it is in. The serving thread only.
#pragma once

#include <sys/uio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique_fd.hpp"
#include "web/http.hpp"

namespace pv::http {

enum class Server::Phase {
  Head,     // reading a request's head, or idle before one
  Body,     // reading its body
  Waiting,  // its handler said "not yet"
  Sending,  // a reply going out
  // The reply is out and the connection closes once the client has closed its side (or
  // after a moment); closing with its bytes unread would reset the connection before the
  // client read the reply.
  Draining,
  // A streamed reply between its parts: it waits as a request does.
  StreamWaiting,
  StreamSending,  // one of its parts going out
  // The same, woken meanwhile: what woke it may be newer than the part being sent, so
  // the handler is called again once the part is out.
  StreamSendingWoken,
};

struct Server::Connection {
  explicit Connection(UniqueFd socket) : fd(std::move(socket)) {}

  // A handler is to be called again: the connection waits for it.
  bool waits() const { return phase == Phase::Waiting || phase == Phase::StreamWaiting; }
  // A streamed reply is under way.
  bool streams() const {
    return phase == Phase::StreamWaiting || phase == Phase::StreamSending ||
           phase == Phase::StreamSendingWoken;
  }
  // Bytes of ours are going out; nothing more is read meanwhile.
  bool sends() const {
    return phase == Phase::Sending || phase == Phase::StreamSending ||
           phase == Phase::StreamSendingWoken;
  }
  // What is left of the head and the pieces, as at most `most` parts for one call that
  // sends them all; how many.
  size_t unsent(iovec* parts, size_t most) const;
  // Moves past `n` bytes of the head, then of the pieces.
  void sent(size_t n);

  UniqueFd fd;
  Phase phase = Phase::Head;
  Clock::time_point accepted = Clock::now();
  Clock::time_point deadline;
  bool closed = false;
  bool peer_closed = false;  // the client has sent all it will send
  bool trusted = false;      // a request of it passed the check
  std::string in;            // received and not yet taken
  size_t head_scanned = 0;   // bytes of `in` known to hold no end of head and no bad byte
  Request request;
  size_t body_wanted = 0;
  const Handler* waiting = nullptr;
  bool head_only = false;
  bool close_after = false;
  // What is being sent: the head, then the pieces, then the file in chunks.
  std::string out;
  size_t out_at = 0;
  std::vector<std::shared_ptr<const std::string>> pieces;
  size_t piece = 0, piece_at = 0;
  UniqueFd file;
  uint64_t file_left = 0;
  Clock::duration part_wait{};  // a stream's wait for its next part
};

}  // namespace pv::http
