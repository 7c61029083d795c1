#include "app/exercise_server.hpp"

#include <condition_variable>
#include <iostream>
#include <mutex>

#include "web/server.hpp"

namespace pv {

int serve_exercise(const ExerciseServing& serving, exercises::ExerciseProgram& program) {
  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  std::condition_variable wake;
  Clock::time_point heard = Clock::now(), acted = heard, deadline = heard + kExerciseFirstContact;
  WebServer* server_ref = nullptr;
  WebServer server({.host = "127.0.0.1",
                    .port = serving.port,
                    .current_folder = serving.current_folder,
                    .program_folder = serving.program_folder,
                    .index = serving.index},
                   [&](const nlohmann::json& events) {
                     std::lock_guard lock(mutex);
                     program.handle(events);
                     heard = Clock::now();
                     for (const nlohmann::json& e : events)
                       if (e.value("type", "") != "alive") acted = heard;
                     deadline = std::min(heard + kExerciseSilence, acted + kExerciseIdle);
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
  std::cout << server.url() << std::endl;
  if (serving.open) serving.open(server.url());
  std::unique_lock lock(mutex);
  while (Clock::now() < deadline) wake.wait_until(lock, deadline);
  program.finish();
  lock.unlock();
  server.finish();
  return 0;
}

}  // namespace pv
