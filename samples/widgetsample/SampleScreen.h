// The widget sample's screen: one of every control kind on a GUI root (title label, a draggable
// window with a wrapped label and a button with a tooltip, a panel holding an edit field, a
// horizontal scroll bar, a value label and the quit button, a list view of key bindings and a
// status line). Every notification a screen would act on is written as one trace line
// ("clicked 1", "text 3 ABC", "enter 3 ABC", "value 4 7", "select 5 2", "activate 5 2") and
// shown in the status line. Relies on the engine's gui controls.
#pragma once
#include <functional>
#include <string>

#include "engine/gui/GuiRoot.h"

class CQELFont;

// Control ids of the sample.
enum SampleId : int32_t {
  kIdOk = 1,
  kIdQuit = 2,
  kIdEdit = 3,
  kIdSlider = 4,
  kIdList = 5,
  kIdWindow = 10,
  kIdPanel = 20,
  kIdValue = 21,
  kIdStatus = 22,
};

class SampleScreen : public MessageReceiver {
 public:
  // `trace` receives every trace line; `quit` is called for the quit button.
  SampleScreen(std::function<void(const std::string&)> trace, std::function<void()> quit)
      : trace_(std::move(trace)), quit_(std::move(quit)) {}

  // Adds the controls to the root and listens to it. The fonts must outlive the controls.
  void Build(GuiRoot& root, CQELFont* caption, CQELFont* tip);
  void OnMessage(const WidgetMessage& message) override;

 private:
  void Report(const std::string& line);

  GuiRoot* root_ = nullptr;
  std::function<void(const std::string&)> trace_;
  std::function<void()> quit_;
};
