// The run-time choice of backend: its name picks one of the two service tables.
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/common/Services.h"

namespace plat {
namespace {
// Stays null until SelectBackend or SetBackend picks a table; until then Services() falls back to
// the SDL table.
const BackendServices* g_services = nullptr;

const BackendServices* FindBackend(const std::string& name) {
  // The short name "sdl" maps to the SDL table before the tables' own names are compared.
  if (name == "sdl") return &SdlServices();
  for (const BackendServices* table : {&SdlServices(), &HeadlessServices()}) {
    if (name == table->name) return table;
  }
  return nullptr;
}
}  // namespace

bool SelectBackend(int argc, const char* const* argv, std::string* error) {
  std::string name = "sdl2";
  std::string origin;
  if (const char* env = std::getenv("RIVULON_BACKEND"); env && *env) {
    name = env;
    origin = "RIVULON_BACKEND";
  }
  const char* prefix = "--backend=";
  // Every argument is scanned, so with several --backend= options the last one wins, and any of
  // them overrides RIVULON_BACKEND.
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      name = argv[i] + std::strlen(prefix);
      origin = "--backend";
    }
  }
  const BackendServices* chosen = FindBackend(name);
  // An unknown name leaves the earlier choice of table in place.
  if (!chosen) {
    if (error) *error = origin + ": unknown backend \"" + name + "\" (sdl2 or headless)";
    return false;
  }
  g_services = chosen;
  return true;
}

Backend CurrentBackend() { return Services().id; }

void SetBackend(Backend backend) {
  // Any value other than Headless selects the SDL table.
  g_services = backend == Backend::Headless ? &HeadlessServices() : &SdlServices();
}

const BackendServices& Services() { return g_services ? *g_services : SdlServices(); }

}  // namespace plat
