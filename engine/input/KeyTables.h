// The fixed tables of the input devices: the built-in key names by input code, a German keyboard's
// (the engine's first table) and a US English keyboard's, and the translation from virtual-key
// codes to input codes used in message mode.
// Relies on: nothing but the standard library.
#pragma once
#include <cstdint>

namespace keytables {

constexpr int kNameRows = 240;
constexpr int kNameLength = 24;  // characters per row, without the terminator

// The sets of built-in key names.
enum class NameSet { German, English };

// The built-in name of an input code 0..239 in a set: "na" for unnamed keys 0..218, "" from 219
// on. Null for codes outside 0..239.
const char* BuiltInName(int code, NameSet set = NameSet::German);

// The input code of a virtual key 0..239 (0: not translated); 0 for values from 240 up.
uint8_t TranslateVirtualKey(uint32_t vk);

}  // namespace keytables
