// The SDL2 backend's preferred locale: the first of SDL_GetPreferredLocales, as "de_DE" or "de".
#include <SDL.h>

#include <string>

namespace plat::sdl {

std::string PreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return "";
  std::string name;
  if (locales[0].language != nullptr) {
    name = locales[0].language;
    if (locales[0].country != nullptr) name += std::string("_") + locales[0].country;
  }
  SDL_free(locales);
  return name;
}

}  // namespace plat::sdl
