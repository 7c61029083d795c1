/*
 * Runs the explanation window: one page in the browser control text1, with Close, Print and a
 * web-link button in a frame below it. Form_Load disables the test window's Next while a submitted
 * answer's explanation is open and records the layout margins. Form_Resize uses those margins to
 * keep the browser filling the window and the frame centred at the bottom.
 * set_wow_explanation_html completes and writes the page, and Close re-enables Next before hiding
 * the window.
 */
#include "testrun/theanswer.hpp"

#include <cmath>

#include "core/documents.hpp"
#include "core/fragments.hpp"
#include "core/layout.hpp"
#include "platform/dialogs.hpp"
#include "platform/errors.hpp"
#include "platform/printer.hpp"
#include "platform/vbtext.hpp"
#include "testrun/exercises.hpp"
#include "testrun/quest.hpp"
#include "testrun/question_page.hpp"
#include "testrun/written_page.hpp"

namespace pv {
namespace {

// Form_Resize holds the window at no less than these sizes.
constexpr float kMinHeight = 6960;
constexpr float kMinWidth = 9540;
constexpr char kQ = '"';

// The test window's Next button, when the test window is loaded: a window that is not
// loaded is left so, as after the score report.
CommandButton* next_button(System& sys) {
  // Null when the test window is not found or not loaded; callers then leave Next alone.
  quest* q = sys.forms.find<quest>();
  return q != nullptr && q->is_loaded() ? &q->cmd_buttons[quest::kNext] : nullptr;
}

// Each non-empty diagram that is not a task marker, with its image under the media folder.
std::string diagram_blocks(const Shared& g, const QuestionRecord& q) {
  std::string s;
  for (int i = 1; i <= 3; ++i) {
    const std::string& file = q.DiagramFile[i];
    if (trim(file).empty() || is_task_marker(file)) continue;
    s += vbCrLf;
    s += "<hr>Diagram " + str(int64_t{i}) + "<br>";
    s += vbCrLf;
    s += std::string("<img src=") + kQ + g.media_folder + file + kQ + "><p>";
  }
  return s;
}

// ".wmv" is appended unless the name holds ".WMV" or ".WAV". An embedded tutor gets one extra
// leading CRLF.
std::string tutor_block(const Shared& g, const std::string& video) {
  std::string address = std::string(kTutorServer) + "/tests/" + g.part_number + "/" + video;
  const std::string upper = ucase(video);
  if (upper.find(".WMV") == std::string::npos && upper.find(".WAV") == std::string::npos)
    address += ".wmv";
  return (g.embed_tutor != 0 ? std::string(vbCrLf) : std::string()) + tutor_links(g, address);
}

// The same do-nothing myfunction the question page defines for link clicks.
constexpr const char* kScript =
    "<script language=javascript>\r\n"
    "Function myfunction()\r\n"
    "{\r\n"
    "return 0;\r\n"
    "};\r\n"
    "</script>\r\n";

}  // namespace

// The five buttons use Frame1 as their container, so their move positions are inside the frame.
// The tab order starts at Close.
theanswer::theanswer(System& system) : SystemForm(system, "theanswer") {
  // The client area is 9450 by 6645.
  design(0, 0, 9570, 7065, "The Answer");
  design_back_color(rgb(46, 118, 171));
  text1.move(120, 120, 9255, 5415);
  Frame1.move(98, 5520, 9255, 1095);
  Frame1.back_color = rgb(46, 118, 171);
  Frame1.border_style = 0;
  for (Control* c : {static_cast<Control*>(&Command1), static_cast<Control*>(&webcmd),
                     static_cast<Control*>(&Command2), static_cast<Control*>(&cmdtutor),
                     static_cast<Control*>(&Closeb)})
    c->container = &Frame1;
  Command1.caption = "&E-mail feedback to author";
  Command1.move(120, 240, 3615, 375);
  Command1.visible = false;
  webcmd.caption = "&Jump to WEB Link";
  webcmd.move(120, 600, 3615, 375);
  Command2.caption = "&Print";
  Command2.move(4080, 360, 1095, 495);
  cmdtutor.caption = "Online Tutor";
  cmdtutor.tooltip = "Launches a web browser for a brief presentation.";
  cmdtutor.font.bold = true;
  cmdtutor.move(5520, 360, 1095, 495);
  Closeb.caption = "&Close";
  Closeb.font.bold = true;
  Closeb.move(7080, 360, 2055, 495);
  Frame1.tab_index = 0;
  Closeb.tab_index = 1;
  cmdtutor.tab_index = 2;
  Command2.tab_index = 3;
  webcmd.tab_index = 4;
  Command1.tab_index = 5;
  text1.tab_index = 6;
  add_all(text1, Frame1, Command1, webcmd, Command2, cmdtutor, Closeb);
  Command2.on_click = [this] { Command2_Click(); };
  Closeb.on_click = [this] { Closeb_Click(); };
  webcmd.on_click = [this] { webcmd_Click(); };
  text1.on_navigate_complete = [this] { g.page_loaded = vbTrue; };
}

// The submitted flag is cleared once it is used, so Next is disabled only for this showing until
// Close. With the designed sizes, the margins come to 9570 − 9255 = 315 in width, 7065 − 5415 =
// 1650 in height and 7065 − 5520 = 1545 for the frame's bottom.
void theanswer::Form_Load() {
  skip([&] { cmdtutor.visible = false; });
  skip([&] {
    if (g.answer_submitted != vbTrue) return;
    if (CommandButton* next = next_button(sys)) next->enabled = false;
    g.answer_submitted = 0;
  });
  skip([&] {
    browser_top = text1.top;
    browser_left = text1.left;
    width_margin = std::nearbyint(width() - text1.width);
    height_margin = std::nearbyint(height() - text1.height);
    frame_bottom = std::nearbyint(height() - Frame1.top);
  });
  skip([&] { center_form(*this); });
}

// For example, a window 12000 wide gets a browser 12000 − 315 = 11685 wide.
void theanswer::Form_Resize() {
  if (window_state() == vbMinimized) return;
  hold_minimum_size(kMinWidth, kMinHeight);
  const float h = height(), w = width();
  skip([&] { text1.move(browser_left, browser_top, w - width_margin, h - height_margin); });
  skip([&] { Frame1.move((w - Frame1.width) / 2, h - frame_bottom); });
}

// htm is changed in place even when writing the page fails.
void theanswer::set_wow_explanation_html(std::string& htm) {
  const QuestionRecord& q = g.current_question;
  skip([&] {
    if (g.page_font_size < 1) g.page_font_size = 12;
  });
  skip([&] { htm = style_block(g) + htm; });
  skip([&] { htm += "<br><br> QID: " + cstr(int64_t{q.Number}) + " " + g.product_title; });
  skip([&] { htm += diagram_blocks(g, q); });
  skip([&] {
    if (!trim(q.TutorVideo).empty()) htm += tutor_block(g, q.TutorVideo);
  });
  skip([&] { htm += kScript; });
  if (!show_written_page(sys, *this, text1, true, htm, "set_wow_explanation_html()",
                         "theanswer.frm"))
    return;
  hook_exhibit_links(text1.document, "HTML_Click1",
                     [this](const std::string& which) { HTML_Click1(which); });
}

void theanswer::HTML_Click1(const std::string& which) {
  skip([&] { open_exhibit_link(sys, *this, which); });
}

// Print failures end in a message box instead of leaving the handler.
void theanswer::Command2_Click() {
  try {
    text1.print(sys.printer);
  } catch (const RuntimeError&) {
    sys.dialogs.msgbox("Printing Error - 15DEC02.", vbOKOnly, "Printing Error");
  }
}

// The window is hidden, not unloaded, after Next is re-enabled.
void theanswer::Closeb_Click() {
  skip([&] {
    if (CommandButton* next = next_button(sys)) next->enabled = true;
  });
  skip([&] { hide(); });
}

void theanswer::webcmd_Click() {
  skip([&] { shell_open(sys, *this, g.explanation_web_link, 1); });
}

}  // namespace pv
