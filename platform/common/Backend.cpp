// Run-time choice between the SDL2 and the headless backend.
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace plat {
namespace {
Backend g_backend = Backend::Sdl2;

bool ParseName(const char* name, Backend& out) {
  if (std::strcmp(name, "headless") == 0) { out = Backend::Headless; return true; }
  if (std::strcmp(name, "sdl2") == 0 || std::strcmp(name, "sdl") == 0) { out = Backend::Sdl2; return true; }
  return false;
}
}  // namespace

Backend SelectBackend(int argc, const char* const* argv) {
  Backend chosen = Backend::Sdl2;
  const char* env = std::getenv("RIVULON_BACKEND");
  if (env) ParseName(env, chosen);
  const char* prefix = "--backend=";
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      ParseName(argv[i] + std::strlen(prefix), chosen);
    }
  }
  g_backend = chosen;
  return chosen;
}

Backend CurrentBackend() { return g_backend; }
void SetBackend(Backend backend) { g_backend = backend; }

}  // namespace plat
