// The terminal's word that the page went away, against the program's own server as it
// serves on the engine's thread: never while the page is open, however long the server
// holds each of its polls, and soon once it has really gone.
#include "app/page_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/program_name.hpp"
#include "platform/clock.hpp"
#include "platform/dialogs.hpp"
#include "platform/event_loop.hpp"
#include "platform/form.hpp"
#include "platform/screen.hpp"
#include "platform/user_input.hpp"
#include "web/front_end.hpp"
#include "web/raw_client.hpp"

namespace pv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(PageWatch, SaysOnceEachTimeThePageGoesAndNeverWhileItIsOpen) {
  // Each poll is held longer than the watch's limit for a page gone, as the program's are.
  const PageWatch::Timing timing{.look = 50ms, .gone = 800ms};
  const auto poll_time = 1200ms;
  SystemClock clock;
  EventLoop loop(clock, true);
  Screen screen;
  TableTextMeasure measure;
  FormRegistry forms(loop, screen, measure);
  DesktopDialogs dialogs(loop, kProgramTitle);
  UserInput input(forms, &dialogs);
  FrontEnd front(loop, input, screen,
                 {.current_folder = "",
                  .program_folder = "",
                  .poll_timeout = poll_time,
                  .serve_on_caller = true});
  front.start();
  bool done = false;  // engine thread only
  std::thread engine([&] { loop.run_until([&] { return done; }); });
  const WebServer& server = front.server();

  std::mutex mutex;
  std::vector<std::string> told;
  const auto told_lines = [&] {
    std::lock_guard lock(mutex);
    return told;
  };
  const auto told_count = [&] { return told_lines().size(); };
  std::optional<PageWatch> watch(
      std::in_place, server, server.url(),
      [&](const std::string& line) {
        std::lock_guard lock(mutex);
        told.push_back(line);
      },
      timing);
  // The page as the browser holds it: a poll for what comes after the state it holds,
  // asked for again when the server ends it. True once the server ended it, no sooner than
  // the poll's time.
  const auto poll = [&](RawClient& page) {
    const auto asked = Clock::now();
    page.send("GET /api/state?patch=1&stream=1&after=" + std::to_string(server.version()) +
              "&s=" + server.secret() +
              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
    return status_of(page.response(poll_time + 5s)) == 200 && Clock::now() - asked >= poll_time;
  };
  // How long after the page went the word came; nothing when none came within a while.
  const auto word_after_going = [&](size_t before) -> std::optional<Clock::duration> {
    const auto gone = Clock::now();
    while (told_count() == before && Clock::now() - gone < timing.gone + 5s)
      std::this_thread::sleep_for(timing.look);
    if (told_count() == before) return std::nullopt;
    return Clock::now() - gone;
  };

  std::this_thread::sleep_for(timing.look * 6);
  EXPECT_EQ(told_count(), 0u) << "no page has come yet";
  {
    // Idle over three polls, the last asked for by the page reloaded.
    std::optional<RawClient> page(std::in_place, server.port());
    EXPECT_TRUE(poll(*page));
    EXPECT_TRUE(poll(*page));
    page.emplace(server.port());
    EXPECT_TRUE(poll(*page));
    EXPECT_EQ(told_count(), 0u) << "the page is still open";
  }
  const std::optional<Clock::duration> first = word_after_going(0);
  EXPECT_LT(first.value_or(1h), timing.gone + 2s);
  std::this_thread::sleep_for(timing.look * 6);
  EXPECT_EQ(told_lines(),
            std::vector<std::string>{
                "prepvant: the page was closed and the program runs on; open " + server.url() +
                " to see its windows again, or press Ctrl+C here to end it"})
      << "said once";
  {
    // A page opened again and closed again is told of again.
    RawClient page(server.port());
    EXPECT_TRUE(poll(page));
    EXPECT_EQ(told_count(), 1u);
  }
  EXPECT_TRUE(word_after_going(1));

  watch.reset();
  loop.post([&] { done = true; });
  engine.join();
  front.finish();
}

}  // namespace
}  // namespace pv::testing
