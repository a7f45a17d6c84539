// Layout of the widget sample and its reactions to notifications.
#include "samples/widgetsample/SampleScreen.h"

#include "engine/gui/Button.h"
#include "engine/gui/EditField.h"
#include "engine/gui/HotTip.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListView.h"
#include "engine/gui/ScrollBar.h"
#include "engine/gui/Window.h"

namespace {

// Creates the label, gives it its font and hands it to the parent through AddChild. Returns the
// pointer for any further setup by the caller.
Label* MakeLabel(Widget& parent, int x, int y, int w, int h, const std::string& text,
                 uint32_t alignment, int id, CQELFont* font) {
  auto* label = new Label(x, y, w, h, text, alignment, id);
  label->SetFont(font);
  parent.AddChild(label);
  return label;
}

}  // namespace

// Registers this screen as the root's listener so that notifications reach OnMessage. Keeps the
// root so that Report and the slider handling can find controls by id.
void SampleScreen::Build(GuiRoot& root, CQELFont* caption, CQELFont* tip) {
  root_ = &root;
  root.AddListener(this);
  MakeLabel(root, 20, 8, 600, 24, "Rivulon widgets", AL_CENTER, 0, caption);

  auto* window = new Window(20, 40, 280, 190, "Window", kIdWindow, WF_TITLE | WF_KEEP_INSIDE);
  window->SetFont(caption);
  root.AddChild(window);
  MakeLabel(*window, 8, 8, 260, 100, "Drag me by the title.\\nLong lines wrap at spaces.", AL_WRAP,
            0, tip);
  auto* ok = new Button(84, 120, 0, 0, "OK", kIdOk);
  window->AddChild(ok);

  auto* panel = new Panel(320, 40, 300, 190, "", kIdPanel);
  root.AddChild(panel);
  auto* edit = new EditField(0, 0, 300, 28, kIdEdit, ES_UPPER | ES_ENTER);
  edit->SetFont(caption);
  edit->SetMaxLength(16);
  panel->AddChild(edit);
  auto* slider = new ScrollBar(0, 44, 300, 20, -1, kIdSlider);
  panel->AddChild(slider);
  slider->SetRange(0, 20, 0);
  // The label with kIdValue is the one OnMessage rewrites whenever the slider moves.
  MakeLabel(*panel, 0, 72, 300, 24, "Value 0", AL_CENTER, kIdValue, caption);
  panel->AddChild(new Button(100, 150, 0, 0, "Quit", kIdQuit));

  auto* list = new ListView(20, 250, 440, 110, LF_CLICK_SELECTS | LF_HEADER, kIdList);
  list->SetFont(caption);
  root.AddChild(list);
  list->AddColumn("Action", 150, 0);
  list->AddColumn("Key", -1, 0);
  const char* rows[][2] = {{"Left", "Cursor left"}, {"Right", "Cursor right"}, {"Up", "Cursor up"},
                           {"Down", "Cursor down"}, {"Action", "Space"},       {"Pause", "Escape"},
                           {"Console", "F11"}};
  // Each row's first text goes in through AddRow and its second through SetCellText, addressed by
  // the row index that AddRow returns.
  for (const auto& row : rows) {
    const int r = list->AddRow(row[0], 0);
    list->SetCellText(r, 1, row[1]);
  }

  // The status line with kIdStatus shows the most recent Report text.
  MakeLabel(root, 20, 440, 600, 24, "Ready", 0, kIdStatus, caption);

  // The tip is tied to the OK button through SetTarget.
  auto* hint = new HotTip(0, 0, 0, 0, "Press OK to count", 0);
  root.AddChild(hint);
  hint->SetTarget(ok);
  hint->SetFont(tip);
}

// Passes the line to the trace callback when one is set, and shows it in the status label. Before
// Build sets root_, only the trace receives it.
void SampleScreen::Report(const std::string& line) {
  if (trace_) trace_(line);
  if (Control* status = root_ ? root_->FindById(kIdStatus) : nullptr) status->SetText(line);
}

void SampleScreen::OnMessage(const WidgetMessage& m) {
  // The sender's id as decimal text starts every report after its verb, e.g. "clicked " followed
  // by that id.
  const std::string id = std::to_string(m.senderId);
  switch (m.code) {
    case 0x3000:  // a button was clicked
      Report("clicked " + id);
      // Every click is reported first. Only the Quit button then calls quit_, and only when a quit
      // callback is set.
      if (m.senderId == kIdQuit && quit_) quit_();
      break;
    case 0x5000:  // the edit field's text changed
      Report("text " + id + " " + m.sender->GetText());
      break;
    case 0x5001:  // Enter in the edit field
      Report("enter " + id + " " + m.sender->GetText());
      break;
    case 0x6000:  // a scroll bar moved
      Report("value " + id + " " + std::to_string(m.p1));
      // Only the slider updates the value label, so a p1 of 7 makes it read "Value 7".
      if (m.senderId == kIdSlider) {
        if (Control* value = root_->FindById(kIdValue))
          value->SetText("Value " + std::to_string(m.p1));
      }
      break;
    // The list's p1 is reported as select or activate. Any other code is ignored.
    case 0x7000: Report("select " + id + " " + std::to_string(m.p1)); break;
    case 0x7001: Report("activate " + id + " " + std::to_string(m.p1)); break;
    default: break;
  }
}
