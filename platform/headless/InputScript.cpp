// Input scripts: parsing into a list of steps and playing them back on the headless message
// queue. Each step runs when the queue is empty; a wait advances the virtual clock by one
// millisecond per empty poll, so the main loop makes one pass per virtual millisecond.
// Relies on platform/input.h and headless/HeadlessInput.h (keys, mouse, pads), the headless
// clipboard, platform/clock.h.
#include "platform/inputscript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "platform/common/WindowCore.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/input.h"

namespace plat {
namespace {

enum class Op {
  Wait,
  KeyDown,
  KeyUp,
  Type,
  Clipboard,
  Move,
  ButtonDown,
  ButtonUp,
  Wheel,
  Focus,
  Close,
  Capture,
  PadPresent,
  PadButton,
  PadAxis
};

struct Step {
  Op op = Op::Wait;
  std::string text;  // key name, text to type, capture file
  int a = 0, b = 0;  // milliseconds, coordinates, button, notches, focus flag; pad slot, button
  int c = 0;         // pad: down or present flag, axis value
};

struct Player {
  std::vector<Step> steps;
  size_t next = 0;
  uint32_t waitLeft = 0;
  bool closePosted = false;
  uint32_t sinceClose = 0;
  bool gaveUp = false;
  int mouseX = 0, mouseY = 0;
  CaptureHandler capture;
};

Player& State() {
  static Player player;
  return player;
}

bool ParseInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  out = int(v);
  return true;
}

bool ParseButton(const std::string& word, int& out) {
  if (word == "left") out = kMouseLeft;
  else if (word == "right") out = kMouseRight;
  else if (word == "middle") out = kMouseMiddle;
  else return false;
  return true;
}

// Scripts are usually saved as UTF-8: characters up to U+00FF become their Latin-1 byte, the
// program's character set. Other bytes pass through as they are.
std::string ToLatin1(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    const unsigned char next = i + 1 < text.size() ? text[i + 1] : 0;
    if ((c == 0xC2 || c == 0xC3) && (next & 0xC0) == 0x80) {
      out += char(((c & 0x03) << 6) | (next & 0x3F));
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

// "pad add|remove [N]", "pad button|down|up NAME [N]", "pad axis NAME VALUE [N]": pad N (0 by
// default) plugged in, unplugged, a button pressed and released, held, let go, an axis moved.
bool ParsePad(const std::vector<std::string>& args, uint32_t holdMs, std::vector<Step>& out,
              std::string& why) {
  const std::string verb = args.empty() ? "" : args[0];
  if (verb != "add" && verb != "remove" && verb != "axis" && verb != "button" && verb != "down" &&
      verb != "up")
    return why = "pad add, remove, button, down, up or axis", false;
  const size_t fixed = verb == "add" || verb == "remove" ? 1 : verb == "axis" ? 3 : 2;
  int slot = 0;
  if (args.size() == fixed + 1) {
    if (!ParseInt(args[fixed], slot) || slot < 0 || slot >= kMaxJoysticks)
      return why = "pad number must be 0 to 15", false;
  } else if (args.size() != fixed) {
    return why = "pad add|remove [N], pad button|down|up NAME [N] or pad axis NAME VALUE [N]",
           false;
  }
  if (verb == "add" || verb == "remove") {
    out.push_back({Op::PadPresent, "", slot, 0, verb == "add" ? 1 : 0});
    return true;
  }
  if (verb == "axis") {
    const int axis = FindPadAxis(args[1]);
    int value = 0;
    if (axis < 0) return why = "unknown pad axis", false;
    if (!ParseInt(args[2], value) || value < -32768 || value > 32767)
      return why = "pad axis value must be -32768 to 32767", false;
    out.push_back({Op::PadAxis, "", slot, axis, value});
    return true;
  }
  const int button = FindPadButton(args[1]);
  if (button < 0) return why = "unknown pad button", false;
  if (verb != "up") out.push_back({Op::PadButton, "", slot, button, 1});
  if (verb == "button") out.push_back({Op::Wait, "", int(holdMs), 0});
  if (verb != "down") out.push_back({Op::PadButton, "", slot, button, 0});
  return true;
}

// Parses one line into steps; false with a reason on error.
bool ParseLine(const std::string& line, uint32_t& holdMs, std::vector<Step>& out,
               std::string& why) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::vector<std::string> args;
  for (std::string w; in >> w;) args.push_back(w);
  auto number = [&](size_t i, int& v) { return i < args.size() && ParseInt(args[i], v); };
  int x = 0, y = 0, n = 0;
  if (cmd == "wait") {
    if (args.size() != 1 || !number(0, n) || n < 0) return why = "wait needs milliseconds", false;
    out.push_back({Op::Wait, "", n, 0});
  } else if (cmd == "hold") {
    if (args.size() != 1 || !number(0, n) || n < 0) return why = "hold needs milliseconds", false;
    holdMs = uint32_t(n);
  } else if (cmd == "key" || cmd == "down" || cmd == "up") {
    if (args.size() != 1 || !FindKey(args[0])) return why = "unknown key name", false;
    if (cmd != "up") out.push_back({Op::KeyDown, args[0], 0, 0});
    if (cmd == "key") out.push_back({Op::Wait, "", int(holdMs), 0});
    if (cmd != "down") out.push_back({Op::KeyUp, args[0], 0, 0});
  } else if (cmd == "type") {
    const size_t at = line.find("type") + 4;
    if (at >= line.size()) return why = "type needs text", false;
    out.push_back({Op::Type, ToLatin1(line.substr(at + 1)), 0, 0});
  } else if (cmd == "clipboard") {
    const size_t at = line.find("clipboard") + 9;
    if (at >= line.size()) return why = "clipboard needs text", false;
    out.push_back({Op::Clipboard, line.substr(at + 1), 0, 0});
  } else if (cmd == "move") {
    if (args.size() != 2 || !number(0, x) || !number(1, y)) return why = "move needs X Y", false;
    out.push_back({Op::Move, "", x, y});
  } else if (cmd == "click") {
    int button = kMouseLeft;
    size_t at = 0;
    if (!args.empty() && ParseButton(args[0], button)) at = 1;
    if (args.size() == at + 2) {
      if (!number(at, x) || !number(at + 1, y)) return why = "click needs X Y", false;
      out.push_back({Op::Move, "", x, y});
    } else if (args.size() != at) {
      return why = "click takes [left|right|middle] [X Y]", false;
    }
    out.push_back({Op::ButtonDown, "", button, 0});
    out.push_back({Op::Wait, "", int(holdMs), 0});
    out.push_back({Op::ButtonUp, "", button, 0});
  } else if (cmd == "mousedown" || cmd == "mouseup") {
    int button = 0;
    if (args.size() != 1 || !ParseButton(args[0], button))
      return why = "needs left, right or middle", false;
    out.push_back({cmd == "mousedown" ? Op::ButtonDown : Op::ButtonUp, "", button, 0});
  } else if (cmd == "wheel") {
    if (args.size() != 1 || !number(0, n) || n < -1000 || n > 1000)
      return why = "wheel needs notches", false;
    out.push_back({Op::Wheel, "", n, 0});
  } else if (cmd == "focus") {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
      return why = "focus on|off", false;
    out.push_back({Op::Focus, "", args[0] == "on" ? 1 : 0, 0});
  } else if (cmd == "close") {
    out.push_back({Op::Close, "", 0, 0});
  } else if (cmd == "capture") {
    if (args.size() != 1) return why = "capture needs one file name", false;
    out.push_back({Op::Capture, args[0], 0, 0});
  } else if (cmd == "pad") {
    return ParsePad(args, holdMs, out, why);
  } else {
    return why = "unknown command \"" + cmd + "\"", false;
  }
  return true;
}

void PostAll(const std::vector<InputMessage>& messages) {
  Window* w = MainWindowRecord();
  for (const InputMessage& m : messages) {
    if (m.message != WM_NULL)
      PostInputMessage(w, m.message, WParam(m.wParam), LParam(int32_t(m.lParam)));
  }
}

// Runs one step; true when it queued messages, started a wait or changed a pad (the poll then
// returns).
bool RunStep(Player& p, const Step& s) {
  std::vector<InputMessage> out;
  Window* w = MainWindowRecord();
  switch (s.op) {
    case Op::Wait: p.waitLeft = uint32_t(s.a); return s.a > 0;
    case Op::KeyDown: headless::PressKey(s.text, true, out); break;
    case Op::KeyUp: headless::PressKey(s.text, false, out); break;
    case Op::Type: headless::TypeText(s.text, out); break;
    case Op::Clipboard: headless::SetClipboard(s.text); break;
    case Op::Move:
      out.push_back(NoteMouseMove(s.a, s.b, s.a - p.mouseX, s.b - p.mouseY));
      p.mouseX = s.a;
      p.mouseY = s.b;
      break;
    case Op::ButtonDown: out.push_back(NoteMouseButton(MouseButton(s.a), true)); break;
    case Op::ButtonUp: out.push_back(NoteMouseButton(MouseButton(s.a), false)); break;
    case Op::Wheel: out.push_back(NoteMouseWheel(s.a * WHEEL_DELTA)); break;
    case Op::Focus:
      // As on SDL2: keys held as the focus goes are released, with their key-up messages first.
      if (!s.a) ReleaseHeldKeys(out);
      PostAll(out);
      PostMessage(w, WM_ACTIVATE, s.a ? WA_ACTIVE : WA_INACTIVE, 0);
      return w != nullptr;
    case Op::Close: PostMessage(w, WM_CLOSE, 0, 0); return w != nullptr;
    // Pads change state only, as on SDL2: the program sees them at its next input poll, so the
    // step ends the pass like a message would.
    case Op::PadPresent: NoteJoystickPresent(s.a, s.c != 0, true); return true;
    case Op::PadButton: NoteJoystickButton(s.a, s.b, s.c != 0); return true;
    case Op::PadAxis: NotePadAxis(s.a, s.b, s.c + 0x8000); return true;
    case Op::Capture:
      if (p.capture && p.capture(s.text)) return false;
      // A capture that was asked for and not written fails the run: the rest of the script is
      // dropped and the program ends with exit code 1.
      std::fprintf(stderr, "input script: capture %s: %s\n", s.text.c_str(),
                   p.capture ? "cannot write the file" : "this program cannot capture its frame");
      p.next = p.steps.size();
      p.closePosted = true;
      PostQuitMessage(1);
      return true;
  }
  PostAll(out);
  return !out.empty();
}

// After the last step: close the window once, then give the program a bounded time to quit.
void RunEnd(Player& p) {
  Window* w = MainWindowRecord();
  if (!p.closePosted) {
    p.closePosted = true;
    if (w) {
      PostMessage(w, WM_CLOSE, kForcedClose, 0);
    } else {
      PostQuitMessage(0);
    }
    return;
  }
  AdvanceClock(1);
  if (!p.gaveUp && ++p.sinceClose >= kScriptQuitTimeoutMs) {
    p.gaveUp = true;
    std::fprintf(stderr, "input script: the program did not quit after the script ended\n");
    PostQuitMessage(1);
  }
}

}  // namespace

bool LoadInputScript(const std::string& text, std::string* error) {
  ResetInputScript();
  std::vector<Step> steps;
  uint32_t holdMs = kDefaultHoldMs;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string why;
    if (!ParseLine(line.substr(first), holdMs, steps, why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  State().steps = std::move(steps);
  return true;
}

bool LoadInputScriptFile(const std::string& path, std::string* error) {
  // A folder opens as a stream that reads nothing: it would pass as an empty script.
  struct stat info {};
  const bool isFile = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  std::ifstream file;
  if (isFile) file.open(path, std::ios::binary);
  if (!isFile || !file) {
    ResetInputScript();
    if (error)
      *error = "cannot read " + path +
               (isFile || ::stat(path.c_str(), &info) != 0 ? "" : ": not a file");
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return LoadInputScript(text.str(), error);
}

bool ConfigureInputScript(int argc, const char* const* argv, std::string* error) {
  const char* prefix = "--script=";
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      return LoadInputScriptFile(argv[i] + std::strlen(prefix), error);
    }
  }
  if (const char* env = std::getenv("RIVULON_SCRIPT"); env && *env)
    return LoadInputScriptFile(env, error);
  return true;
}

void ResetInputScript() {
  CaptureHandler keep = std::move(State().capture);
  State() = Player{};
  State().capture = std::move(keep);
}

bool InputScriptFinished() { return State().next >= State().steps.size() && State().waitLeft == 0; }

void SetCaptureHandler(CaptureHandler handler) { State().capture = std::move(handler); }

namespace headless {

void PlayInputScript() {
  Player& p = State();
  if (p.waitLeft > 0) {
    AdvanceClock(1);
    --p.waitLeft;
    return;
  }
  while (p.next < p.steps.size()) {
    if (RunStep(p, p.steps[p.next++])) return;
  }
  RunEnd(p);
}

}  // namespace headless
}  // namespace plat
