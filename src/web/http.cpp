// The server: its listening socket, its one thread's loop, and the table of connections.
// What a connection does is in http_connection.cpp, how a head is read in http_parse.cpp.
#include "web/http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/vbtext.hpp"
#include "web/http_connection.hpp"
#include "web/http_parse.hpp"

namespace pv::http {
namespace {

constexpr auto kStopGrace = std::chrono::milliseconds(300);
// The longest a serving thread sleeps without looking at its times again.
constexpr int64_t kLongestSleepMs = 1000;
constexpr int kAcceptBatch = 64;
// Descriptors kept for what is not a connection (files sent, the engine's own).
constexpr rlim_t kSpareDescriptors = 256;

}  // namespace

std::string Response::get_header_value(const std::string& name) const {
  return header_value(headers, name);
}

void Response::set_header(const std::string& name, const std::string& value) {
  for (auto& [n, v] : headers)
    if (iequals(n, name)) {
      v = value;
      return;
    }
  headers.emplace_back(name, value);
}

void Response::set_content(std::string body, const std::string& type) {
  set_pieces({std::make_shared<const std::string>(std::move(body))}, type);
}

void Response::set_pieces(std::vector<std::shared_ptr<const std::string>> pieces,
                          const std::string& type) {
  pieces_ = std::move(pieces);
  file_.clear();
  file_fd_.reset();
  set_header("Content-Type", type);
}

void Response::set_file(std::string path, const std::string& type) {
  pieces_.clear();
  file_ = std::move(path);
  file_fd_.reset();
  set_header("Content-Type", type);
}

void Response::set_file(int fd, const std::string& type) {
  pieces_.clear();
  file_.clear();
  file_fd_ = std::make_shared<const UniqueFd>(fd);
  set_header("Content-Type", type);
}

Server::Server(Limits limits) : limits_(limits) {}

Server::~Server() {
  stop();
}

void Server::route(const std::string& method, const std::string& path, Handler handler) {
  routes_[{method, path}] = std::move(handler);
}

int Server::bind(const std::string& host, int port) {
  sockaddr_storage addr{};
  socklen_t len = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
  if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v4;
  } else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v6;
  } else {
    throw std::runtime_error("not an address: " + host);
  }
  listen_fd_.reset(::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listen_fd_.valid())
    throw std::runtime_error("no socket: " + std::string(std::strerror(errno)));
  // Not SO_REUSEPORT: that would let any later socket of the same user share the port.
  const int yes = 1;
  ::setsockopt(listen_fd_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(listen_fd_.get(), reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      ::listen(listen_fd_.get(), SOMAXCONN) != 0)
    throw std::runtime_error("cannot bind port " + std::to_string(port) + " on " + host);
  if (::getsockname(listen_fd_.get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot read the bound port");
  return ntohs(addr.ss_family == AF_INET ? v4->sin_port : v6->sin6_port);
}

void Server::start() {
  // Each connection takes a descriptor: ask for as many as the table needs.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
    const rlim_t wanted = limits_.connections + kSpareDescriptors;
    if (files.rlim_cur < wanted) {
      files.rlim_cur = std::min(wanted, files.rlim_max);
      ::setrlimit(RLIMIT_NOFILE, &files);
      ::getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t usable =
        files.rlim_cur > kSpareDescriptors ? files.rlim_cur - kSpareDescriptors : 1;
    table_ = static_cast<size_t>(std::min<rlim_t>(limits_.connections, usable));
  }
  wake_fd_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake_fd_.valid()) throw std::runtime_error("no eventfd");
  started_ = true;
  if (!on_caller_) thread_ = std::thread([this] { run(); });
}

void Server::serve_turn(int64_t longest_ms) {
  std::unique_lock serving(serving_);
  if (started_ && !ended_) ended_ = !turn(serving, longest_ms);
}

void Server::wake() {
  if (!wake_fd_.valid()) return;
  // One write until the server thread takes it: a burst of publishes is one wake-up.
  if (wake_pending_.exchange(true)) return;
  const uint64_t one = 1;
  (void)!::write(wake_fd_.get(), &one, sizeof one);
}

void Server::serve_waiting() {
  // A handler that publishes runs on the serving thread, which holds the lock already.
  if (std::this_thread::get_id() == serving_thread_.load()) return wake();
  std::unique_lock serving(serving_, std::try_to_lock);
  if (!serving.owns_lock() || !started_ || ended_ || stopping_) return wake();
  // What the sleeping server thread polls for: when a connection's events or a time it
  // waits for change here, it must poll again.
  std::vector<short> events;
  for (const auto& c : connections_) events.push_back(poll_events(*c));
  const Clock::time_point deadline = next_deadline();
  rerun_waiting(false);
  bool same = next_deadline() >= deadline;
  for (size_t i = 0; same && i < events.size(); ++i)
    same = poll_events(*connections_[i]) == events[i];
  if (!same) wake();
}

void Server::stop() {
  if (!started_) return;
  stopping_ = true;
  if (on_caller_) {
    while (!ended_) serve_turn(kStopGrace.count());
  } else if (thread_.joinable()) {
    wake();
    thread_.join();
  }
  // No client is left waiting in the queue of a server that is gone.
  listen_fd_.reset();
}

size_t Server::connections() const {
  return open_;
}

void Server::run() {
  std::unique_lock serving(serving_);
  while (turn(serving, kLongestSleepMs)) {
  }
  ended_ = true;
}

bool Server::turn(std::unique_lock<std::mutex>& serving, int64_t longest_ms) {
  serving_thread_ = std::this_thread::get_id();
  // Stopping is seen once, here: a stop that lands later in the turn waits for the next,
  // so the grace is always counted from when it was seen.
  if (stopping_ && !stopped_at_) {
    stopped_at_ = Clock::now();
    rerun_waiting(true);
    for (auto& c : connections_) {
      c->close_after = true;
      if (!c->sends()) c->closed = true;
    }
  }
  std::erase_if(connections_, [](const auto& c) { return c->closed; });
  open_ = connections_.size();
  held_ = std::count_if(connections_.begin(), connections_.end(),
                        [](const auto& c) { return c->waits() || c->streams(); });
  if (stopped_at_ && (connections_.empty() || Clock::now() - *stopped_at_ > kStopGrace)) {
    connections_.clear();
    open_ = held_ = 0;
    serving_thread_ = std::thread::id();
    return false;
  }
  serve_once(serving, longest_ms);
  serving_thread_ = std::thread::id();
  return true;
}

short Server::poll_events(const Connection& c) const {
  if (c.sends()) return POLLOUT;
  if (c.peer_closed || room(c) == 0) return 0;  // nothing more is read now
  return POLLIN | POLLRDHUP;
}

void Server::serve_once(std::unique_lock<std::mutex>& serving, int64_t longest_ms) {
  std::vector<pollfd> fds;
  fds.push_back({wake_fd_.get(), POLLIN, 0});
  fds.push_back({stopping_ ? -1 : listen_fd_.get(), POLLIN, 0});
  for (const auto& c : connections_) fds.push_back({c->fd.get(), poll_events(*c), 0});
  const auto until = next_deadline() - Clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until).count() + 1;
  const int64_t longest = longest_ms < 0 ? kLongestSleepMs : std::min(longest_ms, kLongestSleepMs);
  const int wait = static_cast<int>(std::clamp<int64_t>(ms, 0, longest));
  // Meanwhile another thread may serve the waiting requests (serve_waiting).
  serving_thread_ = std::thread::id();
  serving.unlock();
  const int n = ::poll(fds.data(), fds.size(), wait);
  serving.lock();
  serving_thread_ = std::this_thread::get_id();
  if (n < 0) return;
  if (fds[0].revents != 0) {
    // Read, then cleared: cleared first, a wake in between would be read here and leave the
    // flag set with nothing to read, and every later wake skipped. A wake skipped before the
    // clear (an exchange, so its publish is seen) is taken by this turn's rerun.
    uint64_t count = 0;
    (void)!::read(wake_fd_.get(), &count, sizeof count);
    wake_pending_.exchange(false);
    rerun_waiting(false);
  }
  // The connections polled are the first ones; those accepted now come after them.
  const size_t polled = connections_.size();
  for (size_t i = 0; i < polled; ++i) {
    Connection& c = *connections_[i];
    const short ev = fds[i + 2].revents;
    if (ev == 0 || c.closed) continue;
    if (c.sends()) {
      if ((ev & (POLLERR | POLLHUP)) != 0)
        c.closed = true;
      else
        write_to(c);
    } else if ((ev & POLLERR) != 0) {
      c.closed = true;  // reset by the client
    } else {
      read_from(c);
    }
  }
  if (fds[1].revents != 0) accept_all();
  expire(Clock::now());
}

void Server::accept_all() {
  size_t open = std::count_if(connections_.begin(), connections_.end(),
                              [](const auto& c) { return !c->closed; });
  // A few at a time: those accepted are read before many more come and push them out.
  for (int i = 0; i < kAcceptBatch; ++i) {
    UniqueFd fd(::accept4(listen_fd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd.valid()) return;
    // Full of clients that passed the check: this one is closed and may try again.
    if (open >= table_ && !evict_untrusted()) continue;
    open = std::min(open + 1, table_);
    const int yes = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>(std::move(fd));
    enter(*c, Phase::Head, limits_.idle_time);
    connections_.push_back(std::move(c));
  }
}

// Closes the oldest connection none of whose requests passed the check; false when there
// is none.
bool Server::evict_untrusted() {
  for (auto& c : connections_)
    if (!c->closed && !c->trusted) {
      c->closed = true;
      return true;
    }
  return false;
}

Clock::time_point Server::next_deadline() const {
  Clock::time_point next = Clock::now() + std::chrono::seconds(1);
  for (const auto& c : connections_) next = std::min(next, c->deadline);
  return next;
}

}  // namespace pv::http
