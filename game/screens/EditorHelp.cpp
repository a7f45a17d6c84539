// The editor's help page: the key table's lines in three columns over the whole screen, each cell
// broken into lines where it is too wide (after a "/" between names, or at a space).
#include "game/screens/EditorHelp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/gui/Component.h"
#include "engine/gui/Window.h"
#include "game/app/GameFrame.h"
#include "game/screens/EditorKeys.h"

namespace {

// Entries of the text list "EditorKeys".
enum : int { kCaption = 0, kKeysHeading = 1, kPadHeading = 2, kMouseLine = 7 };

constexpr int kLineHeight = 16;
constexpr int kTop = 2;
// The columns: what a line does, its keys, its pad inputs; and the whole width.
constexpr int kWhatX = 6, kWhatWidth = 228;
constexpr int kKeysX = 240, kKeysWidth = 200;
constexpr int kPadX = 446, kPadWidth = 180;
constexpr int kAllWidth = kPadX + kPadWidth - kWhatX;

// `text` in lines no wider than `width`: each line as long as it fits, broken after a "/" or at a
// space; a piece that fits nowhere stands alone.
std::vector<std::string> Broken(const std::string& text, int width, CQELFont* font) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (font && font->GetTextWidth(rest.c_str()) > width) {
    size_t cut = std::string::npos;
    for (size_t at = 1; at < rest.size(); ++at) {
      if (rest[at - 1] != '/' && rest[at] != ' ') continue;
      if (font->GetTextWidth(rest.substr(0, at).c_str()) > width) break;
      cut = at;
    }
    if (cut == std::string::npos) break;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace

void EditorHelpPage::Open() {
  if (window_) return;
  GameFrame& f = GameFrame::Get();
  CQELFont* font = f.MainFont();
  window_ = new Window(0, 0, 640, 480, f.Text("EditorKeys", kCaption), kWindowId,
                       WF_TITLE | WF_KEEP_INSIDE);
  window_->SetFont(font);
  f.Gui().AddChild(window_);
  int y = kTop;
  // One line of the page: its cells broken to their columns, the next line below the tallest.
  auto line = [&](const std::string& what, const std::string& keys, const std::string& pad) {
    const struct {
      int x, width;
      const std::string& text;
    } cells[] = {{kWhatX, kWhatWidth, what}, {kKeysX, kKeysWidth, keys}, {kPadX, kPadWidth, pad}};
    size_t rows = 1;
    for (const auto& cell : cells) {
      const std::vector<std::string> parts = Broken(cell.text, cell.width, font);
      for (size_t i = 0; i < parts.size(); ++i)
        f.MakeLabel(cell.x, y + int(i) * kLineHeight, cell.width, kLineHeight, parts[i], 0,
                    AL_VCENTER, window_);
      rows = std::max(rows, parts.size());
    }
    y += int(rows) * kLineHeight;
  };
  line("", f.Text("EditorKeys", kKeysHeading), f.Text("EditorKeys", kPadHeading));
  for (const EditorHelpLine& help : EditorHelpLines(f)) line(help.what, help.keys, help.pad);
  for (const std::string& part : Broken(f.Text("EditorKeys", kMouseLine), kAllWidth, font)) {
    f.MakeLabel(kWhatX, y, kAllWidth, kLineHeight, part, 0, AL_VCENTER, window_);
    y += kLineHeight;
  }
}

void EditorHelpPage::Close() {
  if (!window_) return;
  GameFrame::Get().Gui().CloseById(kWindowId);
  window_ = nullptr;
}
