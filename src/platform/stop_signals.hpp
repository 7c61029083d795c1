// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) taken as a request, not
// as a kill: they are blocked in every thread (make this before any thread starts, so
// each inherits the mask) and waited for by a thread of its own, which calls the handler
// given to `watch` once. Programs started meanwhile get the default mask and handlers
// back (platform/process).
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace pv {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // From now on the first of the signals calls `on_stop` (on the waiting thread).
  void watch(std::function<void()> on_stop);
  // The waiter is gone once this returns; a signal after it is taken by nobody.
  void stop();

 private:
  sigset_t set_{};
  std::atomic<bool> done_{false};
  std::thread waiter_;
};

}  // namespace pv
