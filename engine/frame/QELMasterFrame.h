// QELMasterFrame: the engine's application object. Owns the window, the input devices, the sound
// system, the two variable stores, the frame-event queue, the console's text state and the
// command tokenizer, and runs the main loop with a fixed update step. The display frame
// (CQELDXMasterFrame) derives from it, adds pages and drawing and fills the loop's drawing hooks.
// Relies on platform/window.h (window, messages), platform/clock.h (tick), VariableStore,
// CWADFileSystem, Tokenizer, QELInput and CQELSound.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/files/WADFileSystem.h"
#include "engine/core/ConsoleCommands.h"
#include "engine/core/Tokenizer.h"
#include "engine/frame/VariableStore.h"
#include "engine/input/QELInput.h"
#include "engine/sound/CQELSound.h"
#include "platform/host.h"
#include "platform/window.h"

// Flag bits of the frame (the value given to Create is stored whole).
enum : uint32_t {
  FRAME_FULLSCREEN = 0x01,      // start full screen
  FRAME_CAPTION = 0x02,         // title bar, system menu, minimise box
  FRAME_NO_DIRECTINPUT = 0x04,  // input from window messages
  FRAME_PAUSED = 0x08,          // no update steps run
  FRAME_CONSOLE = 0x10,         // console shown
  FRAME_RESIZABLE = 0x20,       // sizing frame
  FRAME_CURSOR_HIDDEN = 0x40,   // mouse cursor hidden over the client area
};

// Event types the engine posts; its own events carry the name "masterframe".
enum : uint32_t {
  EVENT_DISPLAY_CHANGED = 0x80000001,
  EVENT_WINDOW_MESSAGE = 0x80000100,  // p1 message, p2 wParam, p3 lParam
  EVENT_INPUT = 0x80000101,           // p1 kind (1 char: p2 input code, p3 char; 2/3 wheel)
  EVENT_CONSOLE_LINE = 0x80000200,    // the name is the console line
};

struct FrameEvent {
  std::string name;
  uint32_t type = 0;
  int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

class QELMasterFrame {
 public:
  static constexpr int kHistoryLines = 50;
  static constexpr size_t kMaxInputLine = 200;
  static constexpr const char* kWindowClassName = "QELMasterFrameClass";
  static constexpr const char* kEventName = "masterframe";
  // The setting that holds the update step in milliseconds, and its value at every start.
  static constexpr char kFrameTimeSetting[] = "frametime";
  static constexpr int kDefaultFrameTime = 50;

  // Builds the members, registers the console words, finds the base directory and prints the
  // version line. The first frame constructed becomes the global frame.
  QELMasterFrame();
  QELMasterFrame(const QELMasterFrame&) = delete;
  QELMasterFrame& operator=(const QELMasterFrame&) = delete;

  // ---- Virtual operations (life cycle, loop control, console, window), in slot order ----
  // The application's start-up, called by Run; nonzero means success.
  virtual int OnInit() = 0;
  // The application's shutdown, called by Run after the loop.
  virtual void OnExit() = 0;
  // Resets the frame state and writes the default settings. Never fails.
  virtual void ResetSettings();
  // Releases the input devices and the sound device, each only if ready; returns 1.
  virtual int ReleaseDevices();
  // Handles one frame event.
  virtual void OnEvent(const FrameEvent& event) = 0;
  // The main loop; the display frame (or a test frame) runs RunMainLoop here.
  virtual int Run() = 0;
  // Requests the end of the loop (the quit sequence runs after the current update step).
  virtual void Quit();
  // Shows or hides the console (flag 0x10) unless the console is locked.
  virtual void ToggleConsole();
  virtual void Pause();
  virtual void Resume();
  // Tokenizes `text` and runs OnCommand; does nothing for null.
  virtual void ExecuteCommand(const char* text);
  // Runs one console command; commands with arguments that do not fit do nothing.
  virtual void OnCommand(const TokenList& tokens, const char* text);
  // Returns 1 and does nothing; the display frame switches modes.
  virtual int ToggleFullscreen();
  virtual plat::Window* GetWindow();
  virtual void* GetInstance();
  // Creates the window and the devices; 1 on success, 0 when the class cannot be registered (a
  // second frame window in one process), the window cannot be made, or a device fails.
  virtual int Create(int width, int height, int depth, uint32_t flags);
  // The frame's message handling (console typing, activation, cursor, quit on destroy).
  virtual plat::LResult WindowProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                                   plat::LParam lParam);
  virtual ~QELMasterFrame();

  // ---- Frame events ----
  // Appends an event to the queue.
  void PostEvent(const std::string& name, uint32_t type, int32_t p1, int32_t p2, int32_t p3,
                 int32_t p4);
  // Calls OnEvent for every queued event in order, including events posted meanwhile.
  void DispatchEvents();
  size_t PendingEvents() const { return events_.size(); }

  // ---- Console: output, commands, text state ----
  // Console output (wvsprintf rules, cut at 1024 characters) into the next history slot.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The console's command table: Commands().Register(word, handler, help lines) adds a command.
  ConsoleCommands& Commands() { return commands_; }
  // Registers a console word with the tokenizer and returns its token type; lines starting with
  // it reach OnEvent as EVENT_CONSOLE_LINE. Commands with a handler go through Commands().
  int RegisterCommand(const std::string& word);
  Tokenizer& CommandTokenizer() { return tokenizer_; }
  const std::string& HistoryLine(int slot) const { return history_[size_t(slot % kHistoryLines)]; }
  int ConsoleLineIndex() const { return consoleLineIndex_; }
  // The newest history line (the slot before the console line index).
  const std::string& LastPrinted() const {
    return HistoryLine(consoleLineIndex_ + kHistoryLines - 1);
  }
  const std::string& InputLine() const { return inputLine_; }
  const std::string& LastCommand() const { return lastCommand_; }

  // ---- Main loop state and timing ----
  // n != 0: "lockedfps" = n and the frame cap on; n == 0: the cap off.
  void SetLockedFps(int n);
  bool IsFrameCapOn() const { return frameCapOn_; }
  bool IsFixedStep() const { return fixedStep_; }
  void SetFixedStep(bool on) { fixedStep_ = on; }
  bool IsQuitRequested() const { return quitRequested_; }
  uint32_t StepClock() const { return stepClock_; }
  uint32_t Flags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

  // ---- Window and display ----
  // Hides (false) or shows (true) the mouse cursor over the client area.
  void ShowMouseCursor(bool show);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  uint16_t Icon() const { return icon_; }
  void SetIcon(uint16_t icon) { icon_ = icon; }
  uint16_t LoadingBitmap() const { return loadingBitmap_; }
  void SetLoadingBitmap(uint16_t id) { loadingBitmap_ = id; }
  bool IsFullscreen() const { return fullscreen_; }
  int Active() const { return active_; }

  // ---- Modules the frame owns ----
  VariableStore& Variables() { return variables_; }
  VariableStore& Settings() { return settings_; }
  CWADFileSystem& Archive() { return archive_; }
  QELInput& Input() { return input_; }
  CQELSound& Sound() { return sound_; }
  bool IsInputReady() const { return inputReady_; }
  bool IsSoundReady() const { return soundReady_; }

  // ---- Command line and paths ----
  // Splits the process's command line into words (the first is the program path).
  void ParseCommandLine();
  // True when some word is "-name" or "/name" (case-sensitive).
  bool HasSwitch(const std::string& name) const;
  const std::string& CommandLine() const { return commandLine_; }
  const std::vector<std::string>& CommandLineWords() const { return commandLineWords_; }
  const std::string& BaseDirectory() const { return baseDirectory_; }
  // The base directory followed by `relative` (no separator added).
  std::string MakePath(const std::string& relative) const;
  // Splits a command line into words: blanks separate, double quotes group (the quotes are not
  // kept; a closing quote ends the word even when it is empty; an unclosed one runs to the end).
  static std::vector<std::string> SplitCommandLine(const std::string& line);
  // The base directory of an executable path with backslashes: cut after the last backslash,
  // then a last directory named Release, then one named Debug (any case), keeping the backslash.
  static std::string BaseDirectoryFor(const std::string& exePath);

  // The global frame (the first constructed and still alive), or null.
  static QELMasterFrame* Instance();

 protected:
  // The main loop: messages first, the frame keys, fixed update steps, the quit sequence, the
  // frame cap, drawing and presenting, pass by pass as the host runs them (platform/host.h).
  // Returns the quit message's code, or 0 when OnInit fails; in a browser it does not return.
  int RunMainLoop();

  // Drawing hooks of the main loop, filled by the display frame; the base has no page.
  // Full screen, before drawing: begin the page.
  virtual void LoopBeginDraw() {}
  // Whether a page to draw on exists (GetPage() is not null).
  virtual bool LoopHasPage() { return false; }
  // One fixed update step (Update()).
  virtual void LoopUpdate() {}
  // Draws one frame (Render(GetPage(), elapsed)).
  virtual void LoopRender(uint32_t /*elapsed*/) {}
  // Draws the console over the frame (DrawConsole()).
  virtual void LoopDrawConsole() {}
  // Full screen: end the page and flip it unless the back buffer is kept.
  virtual void LoopPresentFullscreen() {}

  // The loading screen of Create: black client area (the text comes with the console font).
  virtual void ShowLoadingScreen();

  // Members, in declaration order.
  VariableStore variables_;
  CWADFileSystem archive_;
  std::deque<FrameEvent> events_;
  void* instance_ = nullptr;
  uint16_t loadingBitmap_ = 0;
  std::string commandLine_;
  std::string baseDirectory_;
  std::string title_ = "QELMasterFrame";
  std::array<std::string, kHistoryLines> history_;
  std::string lastCommand_;
  std::string inputLine_;
  Tokenizer tokenizer_;
  ConsoleCommands commands_{tokenizer_,
                            [this](const std::string& line) { Print("%s", line.c_str()); }};
  bool quitRequested_ = false;
  bool exclusiveInput_ = false;
  bool keepBackBuffer_ = false;
  bool consoleLocked_ = false;
  bool frameCapOn_ = false;
  VariableStore settings_;
  // The settings the main loop reads on every pass.
  VariableStore::Handle frameTime_ = settings_.HandleOf(kFrameTimeSetting);
  VariableStore::Handle maxUpdates_ = settings_.HandleOf("maxupdates");
  VariableStore::Handle lockedFps_ = settings_.HandleOf("lockedfps");
  plat::WindowPlacement savedPlacement_;
  plat::Window* window_ = nullptr;
  bool inputReady_ = false;
  bool soundReady_ = false;
  bool fullscreen_ = false;
  bool fixedStep_ = true;
  uint32_t flags_ = 0;
  uint32_t lastRender_ = 0;
  uint16_t icon_ = 0;
  int consoleLineIndex_ = 0;
  uint32_t stepClock_ = 0xFFFFFFFFu;
  int active_ = 0;
  int exitCode_ = 0;  // the quit message's code, kept by the pass that met it
  std::vector<std::string> commandLineWords_;
  QELInput input_;
  CQELSound sound_;

 private:
  void RegisterFrameCommands();
  plat::LoopPass MainLoopPass();
  void RunUpdateSteps();
  bool DrawAndPresent();
  void TypeConsoleChar(uint32_t c);
  void CommandSet(const Token* t2, const Token* t3);
  plat::Window* CreateFrameWindow();
  static plat::LResult ClassWindowProc(plat::Window* window, uint32_t message, plat::WParam wParam,
                                       plat::LParam lParam);
  static void InputCallback(int kind, int a, int b);
};
