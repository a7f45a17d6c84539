// SharedCodeEntry: share codes typed or pasted into the level-code screen's box.
#include "game/screens/SharedCodeEntry.h"

#include "engine/files/StringList.h"
#include "game/app/GameFrame.h"
#include "game/model/LevelData.h"
#include "game/model/ShareCode.h"
#include "game/model/TextTable.h"
#include "game/screens/Screens.h"

namespace {

// Entries of "Codes" that name why a share code was refused.
enum : int { kDamagedText = 107, kNewerText = 108, kCharacterText = 109, kTooLongText = 110 };

// Any error without its own text, including those not listed here, is reported with the
// damaged-code entry.
int RefusalEntry(ShareCode::Error error) {
  switch (error) {
    case ShareCode::Error::kNewerVersion: return kNewerText;
    case ShareCode::Error::kBadCharacter: return kCharacterText;
    case ShareCode::Error::kTooLong: return kTooLongText;
    default: return kDamagedText;
  }
}

}  // namespace

bool SharedCodeEntry::Watch(const std::string& text) {
  // `last_` is updated before the checks, so an unreadable text is decoded once and tried again
  // only after it changes, not on every tick.
  if (text == last_) return false;
  last_ = text;
  if (!ShareCode::LooksLikeCode(text)) return false;
  LevelData level;
  // A failed decode stays silent while typing; Submit names the fault on Enter.
  if (ShareCode::Decode(text, level) != ShareCode::Error::kNone) return false;
  GameFrame::Get().ReplaceScreen(MakeSharedPlayScreen(level));
  return true;
}

bool SharedCodeEntry::Submit(const std::string& text, std::string& refusal) {
  // False lets the caller treat the text as a level code.
  if (!ShareCode::LooksLikeCode(text)) return false;
  LevelData level;
  const ShareCode::Error error = ShareCode::Decode(text, level);
  if (error == ShareCode::Error::kNone) {
    GameFrame::Get().ReplaceScreen(MakeSharedPlayScreen(level));
    return true;
  }
  // A refusal still returns true, so the caller does not try the text as a level code.
  refusal = GameFrame::Get().Text("Codes", RefusalEntry(error));
  return true;
}
