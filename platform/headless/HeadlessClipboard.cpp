// The headless clipboard: one text in memory, present or not.
#include "platform/headless/HeadlessClipboard.h"

namespace plat::headless {
namespace {
std::string g_text;
bool g_has = false;
}  // namespace

void SetClipboard(const std::string& text) {
  g_text = text;
  g_has = true;
}

bool HasClipboard() { return g_has; }

bool GetClipboard(std::string& text) {
  if (!g_has) return false;
  text = g_text;
  return true;
}

void ClearClipboard() {
  g_text.clear();
  g_has = false;
}

}  // namespace plat::headless
