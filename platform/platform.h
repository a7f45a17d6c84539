// Backend selection for the platform layer. Both backends are built into every binary; the one in
// use is chosen once at start: "--backend=NAME" on the command line, else the environment variable
// RIVULON_BACKEND, else SDL2. Names: "sdl2" (also "sdl") and "headless". The chosen backend's
// table of services (common/Services.h) then serves every platform call.
#pragma once
#include <string>

namespace plat {

enum class Backend { Sdl2, Headless };

// Picks the backend from the arguments and the environment. False, with a one-line reason in
// `error` and the backend unchanged, for a name that is no backend.
bool SelectBackend(int argc, const char* const* argv, std::string* error = nullptr);
// The backend chosen by SelectBackend or SetBackend (SDL2 until either is called).
Backend CurrentBackend();
void SetBackend(Backend backend);

}  // namespace plat
