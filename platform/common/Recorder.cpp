// The session recorder of common/Recorder.h and the StartRecording/StopRecording calls of
// platform/inputscript.h. Each line is flushed at once, so a session that ends in a crash still
// leaves its script behind (the point of a recording is the bug report).
#include "platform/common/Recorder.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/inputscript.h"

namespace plat {
namespace {

struct Recording {
  FILE* file = nullptr;
  uint32_t last = 0;  // tick of the last line
  int x = -1, y = -1;
};

Recording g_rec;

void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...) {
  if (!g_rec.file) return;
  const uint32_t now = GetTickCount();
  if (now != g_rec.last) std::fprintf(g_rec.file, "wait %u\n", now - g_rec.last);
  g_rec.last = now;
  va_list args;
  va_start(args, format);
  std::vfprintf(g_rec.file, format, args);
  va_end(args);
  std::fputc('\n', g_rec.file);
  std::fflush(g_rec.file);
}

const char* ButtonName(MouseButton button) {
  return button == kMouseRight ? "right" : (button == kMouseMiddle ? "middle" : "left");
}

}  // namespace

bool StartRecording(const std::string& path, std::string* error) {
  StopRecording();
  g_rec.file = std::fopen(path.c_str(), "w");
  if (!g_rec.file) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  g_rec.last = GetTickCount();
  g_rec.x = g_rec.y = -1;
  std::fprintf(g_rec.file, "# recorded session\n");
  std::fflush(g_rec.file);
  static bool registered = false;
  if (!registered) registered = std::atexit(StopRecording) == 0;
  return true;
}

void StopRecording() {
  if (!g_rec.file) return;
  // The time after the last event belongs to the session too.
  const uint32_t now = GetTickCount();
  if (now != g_rec.last) std::fprintf(g_rec.file, "wait %u\n", now - g_rec.last);
  std::fclose(g_rec.file);
  g_rec.file = nullptr;
}

namespace record {

bool Active() { return g_rec.file != nullptr; }

void Key(const KeyInfo& key, bool down) { Line("%s %s", down ? "down" : "up", key.name); }

void Char(uint8_t c) {
  // Characters from U+0080 on are written as UTF-8, which the script reader turns back.
  if (c < 0x80) Line("type %c", c);
  else Line("type %c%c", 0xC0 | (c >> 6), 0x80 | (c & 0x3F));
}

void Move(int x, int y) {
  if (x == g_rec.x && y == g_rec.y) return;
  g_rec.x = x;
  g_rec.y = y;
  Line("move %d %d", x, y);
}

void Button(MouseButton button, bool down) {
  Line("%s %s", down ? "mousedown" : "mouseup", ButtonName(button));
}

void Wheel(int notches) { Line("wheel %d", notches); }

void Focus(bool gained) { Line("focus %s", gained ? "on" : "off"); }

void Close() { Line("close"); }

void Pad(int slot, bool present) { Line("pad %s %d", present ? "add" : "remove", slot); }

void PadButton(int slot, int button, bool down) {
  if (const char* name = PadButtonName(button))
    Line("pad %s %s %d", down ? "down" : "up", name, slot);
}

void PadAxis(int slot, int axis, int value) {
  if (const char* name = PadAxisName(axis)) Line("pad axis %s %d %d", name, value, slot);
}

}  // namespace record
}  // namespace plat
