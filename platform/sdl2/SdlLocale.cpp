// The SDL2 backend's preferred locales: SDL_GetPreferredLocales, as "de_DE" or "de", in order.
#include <SDL.h>

#include <string>
#include <vector>

namespace plat::sdl {

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> names;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return names;
  for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
    std::string name = l->language;
    if (l->country != nullptr) name += std::string("_") + l->country;
    names.push_back(name);
  }
  SDL_free(locales);
  return names;
}

}  // namespace plat::sdl
