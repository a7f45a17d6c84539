// Cli: CLI11 set-up shared by the tools.
#include "Cli.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int ParseToolLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives as an "error" with exit code 0; CLI11 prints the help of the subcommand given.
    if (e.get_exit_code() == 0) return app.exit(e);
    // A word that names no subcommand reaches CLI11 as "a subcommand is required": say which word.
    const auto subcommands = app.get_subcommands([](const CLI::App*) { return true; });
    // This path is taken only when the app declares subcommands, none was matched, and the first
    // word is not an option, so the word that failed is argv[1].
    if (!subcommands.empty() && app.get_subcommands().empty() && argc > 1 && argv[1][0] != '-') {
      std::string names;
      for (size_t i = 0; i < subcommands.size(); ++i) {
        // Joins the names as a sentence, e.g. subcommands a, b and c give "a, b or c".
        names += (i == 0                        ? ""
                  : i + 1 == subcommands.size() ? " or "
                                                : ", ") +
                 subcommands[i]->get_name();
      }
      std::fprintf(stderr, "%s: unknown command %s (%s)\n", app.get_name().c_str(), argv[1],
                   names.c_str());
      return 2;
    }
    // Every other parse error becomes one line on standard error with exit code 2.
    std::fprintf(stderr, "%s: %s (see %s --help)\n", app.get_name().c_str(), e.what(),
                 app.get_name().c_str());
    return 2;
  }
  // -1 tells the caller to go on; any value of 0 or more is an exit code to return.
  return -1;
}

const CLI::Validator kInputFile(
    [](std::string& path) -> std::string {
      std::error_code ec;
      // The error_code overload keeps a failing status call from throwing; such a path is reported
      // as not existing.
      const fs::file_status status = fs::status(path, ec);
      if (ec || !fs::exists(status)) return path + " does not exist";
      if (fs::is_directory(status)) return path + " is a folder, not a file";
      // An empty string tells CLI11 that the value passed.
      return std::string();
    },
    "FILE", "input file");

bool ParseHexColour(const std::string& text, uint32_t& rgb) {
  std::string t = text;
  if (!t.empty() && t[0] == '#') t = t.substr(1);
  if (t.size() != 6) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(t.c_str(), &end, 16);
  // strtoul would skip leading spaces and accept a sign, so six characters such as "+12345" or "
  // 12345" would parse; requiring a hex digit first rejects them.
  if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(t[0]))) return false;
  rgb = static_cast<uint32_t>(v);
  return true;
}

CLI::Option* AddColourOption(CLI::App& app, const std::string& name, uint32_t& rgb,
                             const std::string& help, bool* given) {
  // This validator only rejects bad text at parse time with a message; the parsed colour is thrown
  // away.
  const CLI::Validator colour(
      [](std::string& text) -> std::string {
        uint32_t ignored;
        return ParseHexColour(text, ignored) ? std::string()
                                             : text + " is no colour (RRGGBB in hex)";
      },
      "RRGGBB", "colour");
  return app
      .add_option_function<std::string>(
          name,
          [&rgb, given](const std::string& text) {
            // The check below has already rejected malformed text, so the result is ignored; `rgb`
            // is captured by reference and must outlive parsing, and it is written only when the
            // option appears.
            ParseHexColour(text, rgb);
            if (given) *given = true;
          },
          help)
      ->check(colour);
}
