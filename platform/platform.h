// Backend selection for the platform layer. Both backends are built into every binary; the one in
// use is chosen at run time: "--backend=NAME" on the command line, else the environment variable
// RIVULON_BACKEND, else SDL2. Names: "sdl2" and "headless".
#pragma once

namespace plat {

enum class Backend { Sdl2, Headless };

// Picks the backend from the arguments and the environment; unknown names fall back to SDL2.
Backend SelectBackend(int argc, const char* const* argv);
// The backend chosen by SelectBackend or SetBackend (SDL2 until either is called).
Backend CurrentBackend();
void SetBackend(Backend backend);
inline bool IsHeadless() { return CurrentBackend() == Backend::Headless; }

}  // namespace plat
