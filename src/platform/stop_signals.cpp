/*
 * Blocks SIGTERM, SIGINT and SIGHUP in the calling thread. `watch` waits for one of them on a
 * thread of its own. `stop` sets `done_` and sends SIGTERM to wake that thread, so it returns
 * without calling the handler.
 */
#include "platform/stop_signals.hpp"

#include <pthread.h>

namespace pv {

StopSignals::StopSignals() {
  sigemptyset(&set_);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set_, signal);
  pthread_sigmask(SIG_BLOCK, &set_, nullptr);
}

StopSignals::~StopSignals() {
  stop();
}

void StopSignals::watch(std::function<void()> on_stop) {
  waiter_ = std::thread([this, on_stop = std::move(on_stop)] {
    int signal = 0;
    if (sigwait(&set_, &signal) == 0 && !done_) on_stop();
  });
}

void StopSignals::stop() {
  done_ = true;
  if (waiter_.joinable()) {
    pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
  }
}

}  // namespace pv
