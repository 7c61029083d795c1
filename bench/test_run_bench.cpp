// The cost of a test in the engine: presenting one question with its page (every Next,
// Back and font change does it), and a whole 50-question test from Start to the score
// report, driven headless with the fakes of the tests.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/welcome.hpp"
#include "setup/pick_a_quiz.hpp"
#include "support/test_program.hpp"
#include "testrun/quest.hpp"
#include "testrun/question_page.hpp"
#include "testrun/theanswer.hpp"
#include "web/front_end.hpp"

namespace {

using pv::testing::program_on_setup;
using pv::testing::TestProgram;

// A question of six answers, presented again and again as the font menus present it.
void BM_ShowQuestSixAnswers(benchmark::State& state) {
  auto app = program_on_setup();
  app->click(app->forms().get<pv::pick_a_quiz>().Command1);
  pv::Shared& g = app->g();
  pv::QuestionRecord& q = g.questions[g.current_record];
  for (int i = 1; i <= 6; ++i) {
    q.Answer[i] =
        "An answer of a usual length, such as a router's routing decision " + std::to_string(i);
    q.Correct[i] = i == 2 ? 1 : 0;
  }
  q.Arranged = 0;
  pv::quest& w = app->forms().get<pv::quest>();
  for (auto _ : state) {
    app->program->dispatch([&] {
      --g.question_counter;
      w.show_quest();
    });
    benchmark::DoNotOptimize(w.WebBrowser1.document.html().size());
  }
  state.counters["answers"] = g.answer_count;
}
BENCHMARK(BM_ShowQuestSixAnswers)->Unit(benchmark::kMicrosecond);

// The CPU time of a clock (this thread's, the process's, another thread's), in
// microseconds.
double cpu_us(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A page's poll as a thread of its own: the state streamed from the program's server, read
// as it comes and dropped, asked again when a stream ends.
class PageReader {
 public:
  explicit PageReader(pv::WebServer& server) : server_(server), thread_([this] { run(); }) {
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return clock_ready_; });
  }
  ~PageReader() {
    stop_ = true;
    thread_.join();
  }
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;

  // The CPU the reader has spent, in microseconds.
  double spent_us() const { return cpu_us(clock_); }
  // Whether the page has read the state `version`.
  bool has(uint64_t version) {
    std::lock_guard lock(mutex_);
    return version_ >= version;
  }

 private:
  void run() {
    {
      std::lock_guard lock(mutex_);
      pthread_getcpuclockid(pthread_self(), &clock_);
      clock_ready_ = true;
    }
    started_.notify_all();
    while (!stop_) read_stream();
  }
  // One streamed reply, from the version read last, to its end.
  void read_stream() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(server_.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string request =
        "GET /api/state?patch=1&stream=1&after=" + std::to_string(version_) +
        "&s=" + server_.secret() +
        " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_.port()) + "\r\n\r\n";
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
      std::string held;
      char buf[65536];
      while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        held.append(buf, static_cast<size_t>(n));
        note_versions(held);
      }
    }
    ::close(fd);
  }
  // The version of each whole line read, as the page takes it.
  void note_versions(std::string& held) {
    constexpr std::string_view kVersion = "{\"version\":";
    for (size_t nl; (nl = held.find('\n')) != std::string::npos; held.erase(0, nl + 1)) {
      const size_t at = held.find(kVersion);  // after the chunk's size
      if (at > nl) continue;
      std::lock_guard lock(mutex_);
      version_ = std::strtoull(held.c_str() + at + kVersion.size(), nullptr, 10);
      read_.notify_all();
    }
  }

  pv::WebServer& server_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable started_, read_;
  bool clock_ready_ = false;
  clockid_t clock_{};
  uint64_t version_ = 0;
  std::thread thread_;
};

// Serves the page on this thread, as the program's loop does while it waits: until `end`
// (one turn at least), in turns as long as that allows.
void serve_until(pv::WebServer& server, std::chrono::steady_clock::time_point end) {
  do {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    server.serve_turn(std::max<int64_t>(left.count(), 0));
  } while (std::chrono::steady_clock::now() < end);
}

// The same, in short turns, until the page has got as far as `done` says (or a second has
// passed): what the page does makes the server no work to wake it.
template <class Done>
void serve_until(pv::WebServer& server, const Done& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!done() && std::chrono::steady_clock::now() < give_up) server.serve_turn(1);
}

// What the program spends on top of the engine: the front-end publishing what changed
// after every event and before every wait, and its server streaming each change to a page.
struct Published {
  std::unique_ptr<pv::FrontEnd> front;
  std::unique_ptr<PageReader> page;
};

struct TestRun {
  uint64_t nexts = 0, patch_bytes = 0, page_bytes = 0;
  // From Start to the score report: the engine's thread, and every thread of the program
  // (the page's reader left out).
  double thread_us = 0, program_us = 0;
};

// How a whole test is run: with the front-end publishing, with a page reading the
// stream, with an answer marked on each question (a wrong one's explanation shown), and
// paced: each Next a frame after the last, as the quickest learner's click comes.
struct Flow {
  bool publish = false;
  bool page = false;
  bool answered = true;
  bool paced = false;
};

// The front-end over the program, publishing as the program's does; with `page`, started
// and read by a page.
Published front_end_of(TestProgram& app, bool page) {
  Published published;
  pv::Program& p = *app.program;
  pv::Shared& g = app.g();
  // Served as the program serves it: on the engine's thread, while it waits.
  pv::WebServer::Options options;
  options.serve_on_caller = true;
  published.front = std::make_unique<pv::FrontEnd>(p.loop(), p.input(), p.screen(), options);
  published.front->attach(p.loop(), [&g] { return g.media_folder; });
  if (page) {
    published.front->start();
    published.page = std::make_unique<PageReader>(published.front->server());
    serve_until(published.front->server(), [&] { return published.front->server().poll_held(); });
  } else {
    published.front->publish();
  }
  return published;
}

// Start, then for each question a mark (when the flow answers) and Next, the last one
// ending the test; wrong answers open the explanation window, which is closed. The setup
// is left out of the timing.
TestRun whole_test(benchmark::State& state, const Flow& flow) {
  state.PauseTiming();
  auto app = program_on_setup(!flow.answered);
  pv::Shared& g = app->g();
  Published published = flow.publish ? front_end_of(*app, flow.page) : Published{};
  // A wrong answer shows its explanation in a window that waits until it is closed.
  app->program->loop().idle = [&app] {
    pv::theanswer* w = app->loaded<pv::theanswer>();
    if (w == nullptr || !w->visible()) throw std::logic_error("a wait with nothing to close");
    app->program->input().click(w->Closeb);
  };
  TestRun run;
  state.ResumeTiming();
  const double thread_start = cpu_us(CLOCK_THREAD_CPUTIME_ID);
  const double process_start = cpu_us(CLOCK_PROCESS_CPUTIME_ID);
  const double page_start = published.page ? published.page->spent_us() : 0;
  app->click(app->forms().get<pv::pick_a_quiz>().Command1);
  pv::quest& w = app->forms().get<pv::quest>();
  const auto published_bytes = [&] { return published.front ? published.front->patch_bytes() : 0; };
  const uint64_t before = published_bytes();
  uint64_t until_last = before;  // the last Next draws the score report, not a page
  const int questions = g.questions_to_ask;
  for (int k = 1; k <= questions; ++k) {
    if (k == questions) until_last = published_bytes();
    pv::HtmlDocument& doc = w.WebBrowser1.document;
    if (flow.answered && !doc.set_checked({"frm", "radio1", 0}, true))
      doc.set_checked({"frm", "ans1", 0}, true);
    // The wait's wake-up is counted: a Next that comes at a learner's pace begins with one.
    // The program's loop serves the page while it waits, as its loop's wait does.
    const auto now = std::chrono::steady_clock::now();
    const auto frame_end = flow.paced ? now + std::chrono::microseconds(16667) : now;
    if (published.page)
      serve_until(published.front->server(), frame_end);
    else if (flow.paced)
      std::this_thread::sleep_until(frame_end);
    app->click(w.cmd_buttons[pv::quest::kNext]);
    if (k < questions) run.page_bytes += doc.html().size();
  }
  // The page has the last change: what the server spent sending it is counted.
  if (published.page)
    serve_until(published.front->server(),
                [&] { return published.page->has(published.front->server().version()); });
  run.thread_us = cpu_us(CLOCK_THREAD_CPUTIME_ID) - thread_start;
  run.program_us = cpu_us(CLOCK_PROCESS_CPUTIME_ID) - process_start -
                   (published.page ? published.page->spent_us() - page_start : 0);
  if (app->forms().find<pv::quest>() != nullptr) state.SkipWithError("the test did not end");
  state.PauseTiming();
  run.nexts = static_cast<uint64_t>(questions);
  run.patch_bytes = until_last - before;
  published.page.reset();
  published.front.reset();
  app.reset();
  state.ResumeTiming();
  return run;
}

// The whole test; with the argument 1 published: the time beside that of the argument 0
// is the program's cost, and the bytes published per Next are beside the new page's.
void BM_WholeFiftyQuestionTest(benchmark::State& state) {
  uint64_t nexts = 0, patch_bytes = 0, page_bytes = 0;
  for (auto _ : state) {
    const TestRun run = whole_test(state, {.publish = state.range(0) == 1});
    nexts += run.nexts;
    patch_bytes += run.patch_bytes;
    page_bytes += run.page_bytes;
  }
  state.counters["per_next"] = benchmark::Counter(
      static_cast<double>(nexts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Per Next that presents a question: each but the last.
  const uint64_t pages = nexts - static_cast<uint64_t>(state.iterations());
  if (pages == 0) return;
  state.counters["page_bytes"] = static_cast<double>(page_bytes) / static_cast<double>(pages);
  if (state.range(0) == 1)
    state.counters["published_bytes"] =
        static_cast<double>(patch_bytes) / static_cast<double>(pages);
}
BENCHMARK(BM_WholeFiftyQuestionTest)
    ->ArgName("published")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The program's CPU per Next beside the engine's own, the two runs taking turns, each a
// test Next after Next as the browser suite takes it. The program's is every thread of it
// (the engine's, which serves the page while it waits, as the program's does) with a page
// reading the stream; the page's clicks come in directly, not as requests (the browser
// suite counts those). Paced, each Next comes a frame after the last, as a learner's do:
// the bound, 3 times, is for that. Back to back, the engine's own Next runs with its caches
// warm, as no learner's does.
void BM_ProgramBesideEngine(benchmark::State& state) {
  const bool paced = state.range(0) == 1;
  double engine_us = 0, program_us = 0, main_us = 0;
  uint64_t nexts = 0;
  for (auto _ : state) {
    engine_us += whole_test(state, {.answered = false, .paced = paced}).thread_us;
    const TestRun run =
        whole_test(state, {.publish = true, .page = true, .answered = false, .paced = paced});
    program_us += run.program_us;
    main_us += run.thread_us;
    nexts += run.nexts;
  }
  if (nexts == 0) return;
  const auto n = static_cast<double>(nexts);
  state.counters["engine_us_per_next"] = engine_us / n;
  state.counters["program_us_per_next"] = program_us / n;
  state.counters["other_threads_us_per_next"] = (program_us - main_us) / n;
  state.counters["program_over_engine"] = engine_us > 0 ? program_us / engine_us : 0;
  if (paced) state.counters["bound"] = 3;
}
BENCHMARK(BM_ProgramBesideEngine)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()  // a paced run waits more than it works: its time is the clock's
    ->Unit(benchmark::kMillisecond);

}  // namespace
