// The terminal's word that the page went away: never while the page is open, however long
// the server holds each of its polls, and soon once it has really gone.
#include "app/page_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "web/raw_client.hpp"
#include "web/server.hpp"

namespace pv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(PageWatch, SaysOnceEachTimeThePageGoesAndNeverWhileItIsOpen) {
  // Each poll is held longer than the watch's limit for a page gone, as the program's are.
  const PageWatch::Timing timing{.look = 50ms, .gone = 800ms};
  const auto poll_time = 1200ms;
  WebServer server({.current_folder = "", .program_folder = "", .poll_timeout = poll_time},
                   [](const nlohmann::json&) {});
  server.start();
  std::mutex mutex;
  std::vector<std::string> told;
  const auto told_lines = [&] {
    std::lock_guard lock(mutex);
    return told;
  };
  const PageWatch watch(
      server, server.url(),
      [&](const std::string& line) {
        std::lock_guard lock(mutex);
        told.push_back(line);
      },
      timing);
  // The page as the browser holds it: a poll for what follows the state it holds, asked
  // for again when the server ends it. True once the server ended it, no sooner than the
  // poll's time.
  const auto poll = [&](RawClient& page) {
    const auto asked = Clock::now();
    page.send("GET /api/state?patch=1&stream=1&after=" + std::to_string(server.version()) +
              "&s=" + server.secret() +
              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
    return status_of(page.response(poll_time + 5s)) == 200 && Clock::now() - asked >= poll_time;
  };
  // Whether the word came within a few seconds of the page's going.
  const auto told_after_going = [&](size_t before) {
    const auto gone = Clock::now();
    while (told_lines().size() == before && Clock::now() - gone < timing.gone + 2s)
      std::this_thread::sleep_for(timing.look);
    return told_lines().size() > before;
  };

  std::this_thread::sleep_for(timing.look * 6);
  EXPECT_EQ(told_lines().size(), 0u) << "no page has come yet";
  {
    // Idle over three polls, the last asked for by the page reloaded.
    std::optional<RawClient> page(std::in_place, server.port());
    EXPECT_TRUE(poll(*page));
    EXPECT_TRUE(poll(*page));
    page.emplace(server.port());
    EXPECT_TRUE(poll(*page));
    EXPECT_EQ(told_lines().size(), 0u) << "the page is still open";
  }
  EXPECT_TRUE(told_after_going(0));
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
    EXPECT_EQ(told_lines().size(), 1u);
  }
  EXPECT_TRUE(told_after_going(1));
}

}  // namespace
}  // namespace pv::testing
