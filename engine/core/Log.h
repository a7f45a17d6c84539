// Logging: the three diagnostic outlets: the log file "log.txt" beside the executable (LogLine),
// the debug report to the outside viewer (DebugReport) and the file log ".\log.txt" in the
// current directory (FileLog). No outlet ever fails loudly. Messages are formatted by Format.h
// (included here, as every caller of an outlet formats). Relies on the platform's files, clock,
// system and debug channel.
#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Format.h"

// Appends "[timestamp] message\r\n" to "log.txt" in the executable's directory (or the folder set
// by SetLogFolder). A file that cannot be opened drops the line.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Moves LogLine's "log.txt" into `folder` (a program installed in a read-only place logs into the
// user's folder instead). Never fails; an unusable folder drops the lines like any open failure.
void SetLogFolder(const std::string& folder);
// The file LogLine appends to.
std::string LogFilePath();
// Sends "--luadh:log_style(1,[[message]])" to the debug viewer. False, at once, when no viewer
// listens.
bool DebugReport(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The current local time as "DD.MM.YYYY hh.mm.ss.mmm" in a static buffer.
const char* LogTimestamp();

// The executable's directory with a trailing slash, in a static buffer; with `strip`, a last
// folder named Release or Debug (any case) is cut off as well. `instance` names the module; there
// is only the executable here, so it is not looked at.
const char* GetExeDirectory(const void* instance = nullptr, bool strip = false);
// `dir` (ending in a slash) without a last folder named Release or Debug (any case).
std::string StripBuildFolder(const std::string& dir);

// The file log: appends raw text (no stamp, no line end) to ".\log.txt" in the current directory
// unless disabled. A file that cannot be opened drops the text.
class CFileLog {
 public:
  CFileLog& operator<<(const char* text);
  CFileLog& operator<<(const std::string& text);
  void SetDisabled(bool disabled) { disabled_ = disabled; }
  bool IsDisabled() const { return disabled_; }
  const std::string& FileName() const { return fileName_; }

 private:
  void Append(const char* text, size_t size);
  std::string fileName_ = ".\\log.txt";
  bool disabled_ = false;
};

extern CFileLog FileLog;
