// Scripted keyboard input for the headless backend.
// Relies on: platform/input.h (key table, shared state).
#include "platform/headless/HeadlessInput.h"

namespace plat::headless {

bool PressKey(std::string_view name, bool down, std::vector<InputMessage>& out) {
  const KeyInfo* key = FindKey(name);
  if (!key) return false;
  InputMessage msg = NoteKey(*key, down);
  out.push_back(msg);
  if (!down) return true;
  bool control = AsyncKeyDown(VK_CONTROL);
  bool alt = AsyncKeyDown(VK_MENU);
  if (alt && !control) return true;  // Alt combinations type no character
  uint8_t c = CharForKey(*key, AsyncKeyDown(VK_SHIFT), control && !alt);
  if (c) out.push_back({WM_CHAR, c, msg.lParam});
  return true;
}

void TypeChar(char c, std::vector<InputMessage>& out) {
  bool shift = false;
  const KeyInfo* key = FindKeyForChar(c, &shift);
  if (!key) {
    out.push_back({WM_CHAR, static_cast<uint8_t>(c), 1});
    return;
  }
  bool shiftWasDown = AsyncKeyDown(VK_SHIFT);
  const KeyInfo* shiftKey = FindKeyByDik(DIK_LSHIFT);
  if (shift && !shiftWasDown) out.push_back(NoteKey(*shiftKey, true));
  if (!shift && shiftWasDown) {
    // The caller holds Shift but wants the plain character: type it without Shift.
    out.push_back({WM_CHAR, static_cast<uint8_t>(c), KeyData(*key, true, false, false)});
    return;
  }
  InputMessage downMsg = NoteKey(*key, true);
  out.push_back(downMsg);
  out.push_back({WM_CHAR, static_cast<uint8_t>(c), downMsg.lParam});
  out.push_back(NoteKey(*key, false));
  if (shift && !shiftWasDown) out.push_back(NoteKey(*shiftKey, false));
}

void TypeText(std::string_view text, std::vector<InputMessage>& out) {
  for (char c : text) TypeChar(c, out);
}

}  // namespace plat::headless
