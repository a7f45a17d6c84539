// Input scripts for the headless backend: a text file of commands (press and release keys by
// name, type text, put text on the clipboard, move and click the mouse, roll the wheel, plug in and
// work gamepads, wait on the virtual clock, capture the frame) that the headless message queue
// plays back. The format is documented in README.md, section "Input scripts". Relies on
// platform/input.h (key table) and platform/clock.h.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Parses and installs a script, replacing any earlier one (playback starts at its first command).
// False, with "line N: reason" in `error`, for an unknown command, key name or bad number; the
// earlier script is then dropped too, so a broken script never half-runs.
bool LoadInputScript(const std::string& text, std::string* error = nullptr);
// Reads the file and loads it as above. False when it is no readable file (a folder, say) or does
// not parse.
bool LoadInputScriptFile(const std::string& path, std::string* error = nullptr);
// Loads the script named by "--script=FILE" among the arguments, else by the environment
// variable RIVULON_SCRIPT. True when neither names one; false when the named one fails.
bool ConfigureInputScript(int argc, const char* const* argv, std::string* error = nullptr);
// Drops the script and the playback state (an empty script: the window is closed at once).
void ResetInputScript();
// True once every command has run.
bool InputScriptFinished();

// The handler of "capture FILE": writes the current frame to FILE and returns false on failure.
// A capture that fails (or finds no handler) is reported on stderr, ends the script and posts
// WM_QUIT with exit code 1.
using CaptureHandler = std::function<bool(const std::string& file)>;
void SetCaptureHandler(CaptureHandler handler);

// Records the session into `path` as an input script (the SDL2 backend reports its input events):
// key downs and ups, characters no key types, mouse moves, buttons, wheel, focus and close, each
// after a wait for the time that passed. False, with the reason, when the file cannot be written.
// The recording ends with StopRecording or at exit.
bool StartRecording(const std::string& path, std::string* error = nullptr);
void StopRecording();

// Virtual milliseconds after the close at the end of a script before the driver gives up on the
// program and posts WM_QUIT with exit code 1 itself.
constexpr uint32_t kScriptQuitTimeoutMs = 10000;
// Default time a "key" or "click" holds its key or button down.
constexpr uint32_t kDefaultHoldMs = 100;

}  // namespace plat
