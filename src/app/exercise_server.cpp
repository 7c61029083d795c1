/*
 * Serves one exercise program's page until it ends. Each batch of page events is handled under a
 * mutex, which stamps both activity times and republishes the program's state. Meanwhile the
 * calling thread wakes each kExerciseLook, or at once on a stop signal, to note held polls,
 * republish when the on-screen check reports true, and end once a deadline passes. The program
 * then finishes, its final state is published, and signals and server are shut down.
 */
#include "app/exercise_server.hpp"

#include <condition_variable>
#include <iostream>
#include <mutex>

#include "platform/stop_signals.hpp"
#include "web/server.hpp"

namespace pv {

int serve_exercise(const ExerciseServing& serving, exercises::ExerciseProgram& program) {
  using Clock = std::chrono::steady_clock;
  // Before any thread starts, so that every one leaves the signals to the watcher.
  StopSignals signals;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  const Clock::time_point started = Clock::now();
  // A zero `heard` means the page has never made contact, so only the first-contact limit applies.
  Clock::time_point heard{}, acted = started;
  // The handler is built before `server` exists, so it reaches the server through this pointer,
  // which is set before start.
  WebServer* server_ref = nullptr;
  WebServer server({.host = "127.0.0.1",
                    .port = serving.port,
                    .current_folder = serving.current_folder,
                    .program_folder = serving.program_folder,
                    .index = serving.index},
                   [&](const nlohmann::json& events) {
                     std::lock_guard lock(mutex);
                     program.handle(events);
                     heard = acted = Clock::now();
                     server_ref->publish(exercises::state_text(program.state()));
                   });
  server_ref = &server;
  server.publish(exercises::state_text(program.state()));
  try {
    server.start();
  } catch (const std::exception& e) {
    std::cerr << "prepvant: " << e.what() << '\n';
    return 1;
  }
  signals.watch([&] {
    std::lock_guard lock(mutex);
    stopping = true;
    wake.notify_all();
  });
  std::cout << server.url() << std::endl;
  if (serving.open) serving.open(server.url());
  std::unique_lock lock(mutex);
  while (!stopping) {
    const Clock::time_point now = Clock::now();
    if (server.poll_held()) heard = now;
    if (program.check_on_screen()) server.publish(exercises::state_text(program.state()));
    // For example, with the last event and poll both at 5 s, the deadline is min(25 s, 30 min 5 s)
    // = 25 s.
    const Clock::time_point deadline =
        heard == Clock::time_point{} ? started + kExerciseFirstContact
                                     : std::min(heard + kExerciseSilence, acted + kExerciseIdle);
    if (now >= deadline) break;
    wake.wait_for(lock, kExerciseLook);
  }
  program.finish();
  // The page hears that the program has ended and what became of the work.
  server.publish(exercises::state_text(program.state()));
  lock.unlock();
  signals.stop();
  server.finish();
  return 0;
}

}  // namespace pv
