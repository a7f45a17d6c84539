// The text source of the game's screens: parsing one source file (UTF-8, turned into the game's
// Windows-1252) into sections of entries, and laying a translation over the English source.
// Relies on the standard library only.
#pragma once
#include <string>
#include <vector>

struct TextSection {
  std::string name;
  std::vector<std::string> entries;
  // Per entry: true where the source wrote "A-B: =" (the English text, kept as it is).
  std::vector<bool> same;
};

struct TextSource {
  std::string path;
  std::vector<TextSection> sections;
  // The [Language] section's entries 0 and 1: code ("en", "de") and own name ("Deutsch").
  std::string code, name;
};

// Parses the bytes of a source file. False with "PATH:LINE: what" in `error` when a line is
// malformed, a character is outside Windows-1252, or [Language] lacks its code and name. A
// translation is parsed with its `english` source: a range "A-B: =" must then lie within the
// English section of the same name; without it (the English source itself) ranges are refused.
bool ParseTextSource(const std::string& path, const std::string& bytes, TextSource& source,
                     std::string& error, const TextSource* english = nullptr);

// The translation's sections with every "=" entry filled from the English source, in the English
// order. False with a one-line reason when the two do not match: a section or an entry missing or
// extra, or a text whose "%" conversions or "{key}" names differ from the English text's.
bool MergeTranslation(const TextSource& english, const TextSource& translation,
                      std::vector<TextSection>& merged, std::string& error);

// Windows-1252 to UTF-8, for printing compiled texts back as source.
std::string Cp1252ToUtf8(const std::string& in);
