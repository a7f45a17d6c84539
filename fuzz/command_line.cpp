// Fuzz target: the command line, from the arguments a program is started with (NUL-separated
// words of the input) to what the program reads of it: the check of the options (help, version,
// unknown ones), the line kept for GetCommandLine, and the frame's split of that line into words.
// Words without a double quote come back from the split as they were given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/frame/QELMasterFrame.h"
#include "game/app/ProgramOptions.h"
#include "platform/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  std::vector<std::string> words{"Rivulon"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  const int exit = CheckProgramOptions(argc, argv.data(), sink, sink);
  if (exit != -1 && exit != 0 && exit != 2) std::abort();

  plat::SetCommandLine(argc, argv.data());
  const std::vector<std::string> split = QELMasterFrame::SplitCommandLine(plat::GetCommandLine());
  bool plain = true;
  for (const std::string& w : words) plain = plain && w.find('"') == std::string::npos;
  if (plain && split != words) std::abort();
  return 0;
}
