// Cli: the tools' command lines on CLI11. Every tool declares its subcommands, positionals and
// typed options once; CLI11 checks them (unknown options, missing words, ranges) and generates
// --help from the same declarations. What the tools add: errors reported as one line
// "TOOL: what is wrong" with exit code 2, input files that must be files, and RRGGBB colours.
// Relies on CLI11 (header-only) and the standard library.
#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

// Parses the command line. Returns -1 when the tool goes on, else the exit code to return:
// 0 after --help (printed on standard output), 2 after an error (one line on standard error).
int ParseToolLine(CLI::App& app, int argc, char** argv);

// An input that must name an existing file, not a folder.
extern const CLI::Validator kInputFile;

// A colour option "RRGGBB" or "#RRGGBB" stored in `rgb` as 0xRRGGBB; `given`, when not null, is
// set when the option appears.
CLI::Option* AddColourOption(CLI::App& app, const std::string& name, uint32_t& rgb,
                             const std::string& help, bool* given = nullptr);

// Parses "RRGGBB" or "#RRGGBB" as a colour; false when malformed.
bool ParseHexColour(const std::string& text, uint32_t& rgb);
