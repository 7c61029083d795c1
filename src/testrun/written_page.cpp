/*
 * Writes a page of HTML into a window's browser control and waits a bounded time for it to load,
 * then wires and serves the page's three exhibit links. show_written_page can first load a blank
 * page, then replaces the document with the shared page head, the given body and closing tags.
 * Every wait also ends when the owning form leaves the Loaded state. hook_exhibit_links makes a
 * click on link k call a procedure with "k", and open_exhibit_link turns that "k" back into the
 * current question's exhibit file in the media folder.
 */
#include "testrun/written_page.hpp"

#include <memory>

#include "core/documents.hpp"
#include "core/shared.hpp"
#include "core/system.hpp"
#include "platform/clock.hpp"
#include "platform/error_log.hpp"
#include "platform/event_loop.hpp"
#include "platform/form.hpp"
#include "platform/vbtext.hpp"
#include "platform/web_browser.hpp"
#include "testrun/html_event.hpp"

namespace pv {
namespace {

void load_blank_page(System& sys, const Form& owner, WebBrowser& browser) {
  Shared& g = sys.g;
  // Cleared before navigating, so the wait below ends only on this load's completion.
  skip([&] { g.page_loaded = 0; });
  // Whole seconds: a start at 3.9 s truncates to 3 and the wait ends at 5.0 s, only 1.1 s later.
  const int64_t start = sys.clock.monotonic_ms() / 1000;
  skip([&] { browser.navigate(sys.files, "FILE://" + g.media_folder + "blank.htm"); });
  skip([&] {
    sys.loop.run_until([&] {
      return g.page_loaded != 0 || owner.state() != FormState::Loaded ||
             sys.clock.monotonic_ms() / 1000 - start >= 2;
    });
  });
}

}  // namespace

bool show_written_page(System& sys, const Form& owner, WebBrowser& browser, bool prime,
                       const std::string& html, const std::string& procedure,
                       const std::string& source) {
  // Checked after every wait, because the form can close while the nested loop runs its events.
  const auto closed = [&owner] { return owner.state() != FormState::Loaded; };
  if (prime) load_blank_page(sys, owner, browser);
  if (closed()) return false;
  HtmlDocument& doc = browser.document;
  skip([&] {
    doc.clear();
    doc.open();
    doc.clear();
    doc.write(sys.g.page_head + html + "</body></html>");
    doc.close();
  });
  skip([&] { sys.loop.do_events(); });
  if (browser.busy() && !closed()) {
    const int64_t since = sys.clock.monotonic_ms();
    bool ran_out = false;
    skip([&] {
      sys.loop.run_until([&] {
        // Recorded inside the predicate so that only a timeout is logged, not a finished load or a
        // closed form.
        ran_out = sys.clock.monotonic_ms() - since >= kPageWaitMs;
        return !browser.busy() || closed() || ran_out;
      });
    });
    if (ran_out)
      sys.error_log.append(procedure, source,
                           RuntimeError(5, "The page was still loading after " +
                                               std::to_string(kPageWaitMs / 1000) + " seconds"));
  }
  return !closed();
}

void hook_exhibit_links(HtmlDocument& doc, const std::string& method,
                        const std::function<void(const std::string& which)>& procedure) {
  for (int k = 1; k <= 3; ++k) {
    const std::string id = "Exhibit" + std::to_string(k);
    if (doc.element_by_id(id) == nullptr) continue;  // the sink is simply dropped
    auto sink = std::make_shared<clsHTMLEvent>();
    sink->Event_Details(
        [method, procedure](const std::string& called, std::string& arg) {
          if (called != method) raise_error(5);
          procedure(arg);
        },
        method, std::to_string(k));
    // The click handler holds the sink's shared pointer, which keeps the sink alive as long as the
    // handler.
    doc.set_on_click(id, [sink] { sink->HTML_Event(); });
  }
}

void open_exhibit_link(System& sys, Form& window, const std::string& which) {
  int k = 0;
  if (which == "1") k = 1;
  if (which == "2") k = 2;
  if (which == "3") k = 3;
  if (k == 0) return;
  const std::string& name = sys.g.current_question.ExhibitFile[k];
  if (trim(name).empty()) return;  // the media folder itself is no exhibit
  shell_open(sys, window, sys.g.media_folder + name, 1);
}

}  // namespace pv
