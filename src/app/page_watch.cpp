#include "app/page_watch.hpp"

#include <optional>

#include "web/server.hpp"

namespace pv {

PageWatch::PageWatch(const WebServer& server, std::string url,
                     std::function<void(const std::string&)> tell, Timing timing)
    : server_(server), url_(std::move(url)), tell_(std::move(tell)), timing_(timing) {
  watcher_ = std::thread([this] { watch(); });
}

PageWatch::~PageWatch() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

// Asks whether a poll is held now rather than when one was last asked for: a poll may be
// held longer than any fixed time since its request.
void PageWatch::watch() {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> heard;  // when a poll was last seen held; none before a page
  bool told = false;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, timing_.look, [this] { return done_; })) {
    const Clock::time_point now = Clock::now();
    if (server_.poll_held()) {
      heard = now;
      told = false;
    }
    if (!heard || told || now - *heard < timing_.gone) continue;
    told = true;
    tell_("prepvant: the page was closed and the program runs on; open " + url_ +
          " to see its windows again, or press Ctrl+C here to end it");
  }
}

}  // namespace pv
