// The diagnostic outlets of engine/core/Log.h: log file, debug report and file log.
#include "engine/core/Log.h"

#include <cstring>
#include <strings.h>

#include "platform/clock.h"
#include "platform/debugchannel.h"
#include "platform/files.h"
#include "platform/system.h"

CFileLog FileLog;

namespace {

// Opens `path` for writing (shared for reading, created when missing, contents kept), writes the
// bytes at its end and closes it. Failures drop the text.
void AppendToFile(const char* path, const char* text, size_t size) {
  plat::FileHandle file = plat::OpenFile(path, plat::kAccessWrite, plat::FileCreation::OpenAlways);
  if (file == plat::kInvalidFile) return;
  // Moves to the end before writing, so earlier contents stay and each call appends.
  plat::SetFilePointer(file, 0, plat::kFileEnd);
  uint32_t written = 0;
  plat::WriteFile(file, text, static_cast<uint32_t>(size), &written);
  plat::CloseFile(file);
}

std::string& LogPathStore() {
  // Built on first use from the unstripped executable folder; SetLogFolder replaces it.
  static std::string path = std::string(GetExeDirectory(nullptr, false)) + "log.txt";
  return path;
}

}  // namespace

void SetLogFolder(const std::string& folder) {
  std::string& path = LogPathStore();
  path = folder;
  // A slash is added only when the folder lacks one, e.g. "logs" gives "logs/log.txt"; an empty
  // folder gives just "log.txt".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += "log.txt";
}

std::string LogFilePath() { return LogPathStore(); }

const char* LogTimestamp() {
  static char buffer[64];
  plat::SystemTime t = plat::GetLocalTime();
  // Day first, dots between fields, three-digit milliseconds; the static buffer is rewritten by
  // each call.
  FormatInto(buffer, sizeof buffer, "%02u.%02u.%04u %02u.%02u.%02u.%03u", unsigned{t.day},
             unsigned{t.month}, unsigned{t.year}, unsigned{t.hour}, unsigned{t.minute},
             unsigned{t.second}, unsigned{t.milliseconds});
  return buffer;
}

void LogLine(const char* format, ...) {
  static char message[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(message, sizeof message, format, args);
  va_end(args);
  std::string line;
  // Room for the message, the timestamp, the brackets and the line end, so the appends below need
  // no further allocation.
  line.reserve(kFormatLimit + 40);
  line += '[';
  line += LogTimestamp();
  line += "] ";
  line += message;
  line += "\r\n";
  AppendToFile(LogPathStore().c_str(), line.data(), line.size());
}

bool DebugReport(const char* format, ...) {
  static char message[kFormatLimit];
  va_list args;
  va_start(args, format);
  FormatTextV(message, sizeof message, format, args);
  va_end(args);
  std::string text = "--luadh:log_style(1,[[";
  text += message;
  text += "]])";
  // Returns whether the debug channel took the text.
  return plat::SendDebugMessage(text.data(), text.size());
}

std::string StripBuildFolder(const std::string& dir) {
  if (dir.size() < 2) return dir;
  // The folder is expected to end with a slash; the last name is the text between the slash before
  // it and that trailing slash, e.g. "/a/Debug/" gives "/a/".
  size_t end = dir.size() - 1;  // the trailing slash
  size_t start = dir.find_last_of('/', end - 1);
  if (start == std::string::npos) return dir;
  std::string last = dir.substr(start + 1, end - start - 1);
  // Matched without regard to case, so Release and DEBUG are stripped too.
  if (strcasecmp(last.c_str(), "release") == 0 || strcasecmp(last.c_str(), "debug") == 0) {
    return dir.substr(0, start + 1);
  }
  return dir;
}

const char* GetExeDirectory(const void* /*instance*/, bool strip) {
  // Static buffer: each call overwrites the text the previous call returned; `instance` is not
  // used.
  static std::string buffer;
  buffer = plat::GetExecutableDirectory();
  if (strip) buffer = StripBuildFolder(buffer);
  return buffer.c_str();
}

CFileLog& CFileLog::operator<<(const char* text) {
  if (text) Append(text, std::strlen(text));
  return *this;
}

CFileLog& CFileLog::operator<<(const std::string& text) {
  Append(text.data(), text.size());
  return *this;
}

void CFileLog::Append(const char* text, size_t size) {
  // Nothing is opened when the log is disabled or the text is empty; a null text is already
  // ignored by operator<<.
  if (disabled_ || size == 0) return;
  AppendToFile(fileName_.c_str(), text, size);
}
