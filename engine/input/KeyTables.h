// The two fixed tables of the input devices: the built-in key names (a German keyboard's) by
// input code, and the translation from virtual-key codes to input codes used in message mode.
// Relies on: nothing but the standard library.
#pragma once
#include <cstdint>

namespace keytables {

constexpr int kNameRows = 240;
constexpr int kNameLength = 24;  // characters per row, without the terminator

// The built-in name of an input code 0..239: "na" for unnamed keys 0..218, "" from 219 on.
// Null for codes outside 0..239.
const char* BuiltInName(int code);

// The input code of a virtual key 0..239 (0: not translated); 0 for values from 240 up.
uint8_t TranslateVirtualKey(uint32_t vk);

}  // namespace keytables
