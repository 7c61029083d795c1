// Says on the terminal, once each time, that the page went away while the program runs on:
// a closed tab would otherwise leave it running unseen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pv {

class WebServer;

class PageWatch {
 public:
  struct Timing {
    // How often the watch looks whether the page holds a poll.
    std::chrono::milliseconds look{1000};
    // A page that holds no poll this long is gone. An open page holds one all the time,
    // however long each lasts, but for the moment between one and the next (or a reload).
    std::chrono::milliseconds gone{5000};
  };
  // `tell` gets the line to print; it runs on the watch's own thread.
  PageWatch(const WebServer& server, std::string url, std::function<void(const std::string&)> tell,
            Timing timing);
  ~PageWatch();
  PageWatch(const PageWatch&) = delete;
  PageWatch& operator=(const PageWatch&) = delete;

 private:
  void watch();

  const WebServer& server_;
  std::string url_;
  std::function<void(const std::string&)> tell_;
  Timing timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace pv
