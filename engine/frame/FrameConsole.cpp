// The console's text side of QELMasterFrame: output into the history ring, typing into the input
// line, and the command language (the words registered with the tokenizer). Drawing the console
// belongs to the display frame. Relies on engine/frame/Log.h (the wvsprintf formatter),
// VariableStore, CQELSound and platform/window.h.
#include <cstdarg>

#include "engine/frame/Log.h"
#include "engine/frame/QELMasterFrame.h"

namespace {

// The help text, in the program's 8-bit character set (0xF6 is ö, 0xFC is ü).
const char* const kHelpLines[] = {
    "set",
    " -gesetzte Variablen anzeigen",
    "set [Variable] [Wert]",
    " -Variable setzen",
    "erase [Variable]",
    " -Variable l\xF6schen",
    "images",
    " -dumpt alle (\xFC" "ber den Frame) geladenen Bilder",
    "sounds",
    " -dumpt alle (\xFC" "ber den Frame) geladenen Sounds",
    "play [Nummer]",
    " -spielt Sound Nr. Nummer",
    "loop [Nummer]",
    " -loop Sound Nr. Nummer",
    "stop [Nummer]",
    " -spielt Sound Nr. Nummer, ohne Nummer werden alle Sounds gestoppt",
    "toggle",
    " -schaltet zwischen Windowed/Fullscreen um",
    "quit",
    " -beendet das Programm",
};

bool IsIdentifier(const Token* t) { return t && t->type == TOKEN_IDENTIFIER; }
bool IsInteger(const Token* t) { return t && t->type == TOKEN_INTEGER; }

}  // namespace

void QELMasterFrame::Print(const char* format, ...) {
  char text[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(text, sizeof text, format, args);
  va_end(args);
  history_[size_t(consoleLineIndex_)] = text;
  consoleLineIndex_ = (consoleLineIndex_ + 1) % kHistoryLines;
}

int QELMasterFrame::RegisterCommand(const std::string& word) { return tokenizer_.AddKeyword(word); }

void QELMasterFrame::ExecuteCommand(const char* text) {
  if (!text) return;
  const TokenList tokens = tokenizer_.Tokenize(text);
  OnCommand(tokens, text);
}

// Console line editing for one WM_CHAR while the console is shown.
void QELMasterFrame::TypeConsoleChar(uint32_t c) {
  if (c > 31 && c <= 255) {
    if (inputLine_.size() < kMaxInputLine) inputLine_ += char(c);
  } else if (c == 8) {
    if (!inputLine_.empty()) inputLine_.pop_back();
  } else if (c == 13 && !inputLine_.empty()) {
    const std::string line = inputLine_;
    Print(">%s", line.c_str());
    ExecuteCommand(line.c_str());
    lastCommand_ = line;
    inputLine_.clear();
  }
}

void QELMasterFrame::OnCommand(const TokenList& tokens, const char* text) {
  if (tokens.empty()) return;
  auto it = tokens.begin();
  const Token& t1 = *it++;
  const Token* t2 = it != tokens.end() ? &*it++ : nullptr;
  const Token* t3 = it != tokens.end() ? &*it : nullptr;

  if (IsCommand(t1, kSet)) {
    CommandSet(t2, t3);
  } else if (IsCommand(t1, kInc) || IsCommand(t1, kDec)) {
    if (!IsIdentifier(t2)) return;
    const uint32_t value = uint32_t(variables_.GetInt(t2->text));
    variables_.SetInt(t2->text, int32_t(IsCommand(t1, kInc) ? value + 1 : value - 1));
  } else if (IsCommand(t1, kErase)) {
    if (!IsIdentifier(t2)) return;
    variables_.Erase(t2->text);
    Print("%s removed.", t2->text.c_str());
  } else if (IsCommand(t1, kHelp)) {
    PrintHelp();
  } else if (IsCommand(t1, kInfo)) {
    Print("Info available on IMAGES, SOUND.");
  } else if (IsCommand(t1, kSound)) {
    Print("%d sounds loaded", int(sound_.Count()));
  } else if (IsCommand(t1, kToggle)) {
    ToggleFullscreen();
  } else if (IsCommand(t1, kPlay)) {
    if (IsInteger(t2)) sound_.Play(t2->intValue);
  } else if (IsCommand(t1, kLoop)) {
    if (IsInteger(t2)) sound_.Loop(t2->intValue);
  } else if (IsCommand(t1, kStop)) {
    if (!t2) {
      sound_.StopAll();
    } else if (IsInteger(t2)) {
      sound_.Stop(t2->intValue);
    }
  } else if (IsCommand(t1, kQuit)) {
    plat::PostMessage(window_, plat::WM_CLOSE, 0, 0);
  } else if (t1.type == TOKEN_CHAR) {
    Print("Syntax error.");
  } else {
    PostEvent(text ? text : "", EVENT_CONSOLE_LINE, 0, 0, 0, 0);
  }
}

// "set": list every variable, show one, or set one to the text of the next token.
void QELMasterFrame::CommandSet(const Token* t2, const Token* t3) {
  if (!t2) {
    for (const auto& [name, value] : variables_) Print("%s = %s", name.c_str(), value.c_str());
  } else if (IsIdentifier(t2) && !t3) {
    Print("%s=%s", t2->text.c_str(), variables_.GetValue(t2->text).c_str());
  } else if (IsIdentifier(t2)) {
    variables_.SetValue(t2->text, t3->text);
  }
}

void QELMasterFrame::PrintHelp() {
  for (const char* line : kHelpLines) Print("%s", line);
}
