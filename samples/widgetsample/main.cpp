// Widget sample: every GUI control on one screen, driven by the engine's master frame. The frame
// feeds the GUI root as a game does (the pointer state every update step, key and character
// messages, wheel notches), draws it onto a 640 x 480 16-bit page each frame and presents it.
// Every notification is printed to stdout as a trace line (see SampleScreen.h); "capture FILE"
// in a headless input script writes the presented frame as PNG. The quit button or closing the
// window ends it.
//   widgetsample [--backend=headless --script=FILE]
// Relies on engine/frame (QELMasterFrame), engine/gui, engine/graphics (memory page) and the
// platform's presenter, input script and backend choice.
#include <cstdio>
#include <string>

#include "engine/frame/QELMasterFrame.h"
#include "engine/graphics/GfxPage.h"
#include "engine/gui/GuiAssets.h"
#include "engine/gui/GuiRoot.h"
#include "platform/inputscript.h"
#include "platform/program.h"
#include "platform/presenter.h"
#include "platform/system.h"
#include "samples/widgetsample/SampleAssets.h"
#include "samples/widgetsample/SampleScreen.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kBackground = 0x10303C;

class WidgetFrame : public QELMasterFrame {
 public:
  WidgetFrame()
      : screen_(
            [](const std::string& line) {
              std::printf("%s\n", line.c_str());
              std::fflush(stdout);
            },
            [this] { Quit(); }) {}

  int OnInit() override {
    SetTitle("Rivulon widget sample");
    if (!Create(kWidth, kHeight, 16, FRAME_CAPTION)) return 0;
    if (!page_.Create(kWidth, kHeight, 16)) return 0;
    Settings().SetInt(QELMasterFrame::kFrameTimeSetting, 30);
    SetLockedFps(60);
    assets_.Build();
    SetGuiAssets(assets_.Defaults());
    root_.SetPage(&page_);
    root_.SetSize(kWidth, kHeight);
    screen_.Build(root_, assets_.CaptionFont(), assets_.TipFont());
    plat::SetCaptureHandler(
        [](const std::string& file) { return plat::WritePng(file, plat::LastPresentedFrame()); });
    return 1;
  }

  void OnExit() override {
    plat::SetCaptureHandler(nullptr);
    std::printf("exit\n");
    std::fflush(stdout);
  }

  // Keys, characters and wheel notches become GUI events.
  void OnEvent(const FrameEvent& e) override {
    WidgetEvent event;
    event.x = pointerX_;
    event.y = pointerY_;
    if (e.type == EVENT_WINDOW_MESSAGE && uint32_t(e.p1) == plat::WM_KEYDOWN) {
      event.type = WE_KEY;
    } else if (e.type == EVENT_WINDOW_MESSAGE && uint32_t(e.p1) == plat::WM_CHAR) {
      event.type = WE_CHAR;
    } else if (e.type == EVENT_INPUT && (e.p1 == 2 || e.p1 == 3)) {
      event.type = WE_WHEEL;
      event.value = e.p1 == 3 ? 1 : -1;
    } else {
      return;
    }
    event.code = uint16_t(e.p2);
    root_.HandleEvent(&event);
  }

  int Run() override { return RunMainLoop(); }

 protected:
  bool LoopHasPage() override { return true; }

  // The pointer state of this step, in page pixels.
  void LoopUpdate() override {
    plat::WindowToPage(Input().MouseX(), Input().MouseY(), pointerX_, pointerY_);
    WidgetEvent event;
    event.type = WE_POINTER;
    event.buttons = Input().MouseButtons();
    event.x = pointerX_;
    event.y = pointerY_;
    root_.HandleEvent(&event);
  }

  void LoopRender(uint32_t elapsed) override {
    page_.SetClip(0, 0, kWidth - 1, kHeight - 1);
    page_.FillRect(0, 0, kWidth - 1, kHeight - 1, page_.RGBToPixel(kBackground));
    root_.DrawAll(float(elapsed) * 0.001f);
    plat::PageView view;
    view.pixels = page_.GetBuffer();
    view.width = page_.GetWidth();
    view.height = page_.GetHeight();
    view.pitch = page_.GetPitch();
    view.depth = page_.GetDepth();
    plat::PresentPage(view);
  }

 private:
  CQELMemoryPage page_;
  SampleAssets assets_;
  GuiRoot root_;
  SampleScreen screen_;
  int pointerX_ = 0;
  int pointerY_ = 0;
};

WidgetFrame g_frame;

}  // namespace

int main(int argc, char** argv) {
  if (int code = plat::StartProgram("widgetsample", argc, argv)) return code;
  return g_frame.Run();
}
