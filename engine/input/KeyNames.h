// The built-in key names by input code: a German keyboard's, as the engine has always named the
// keys. They are the fallback: a game replaces them by the names of its player's language
// (QELInput::SetKeyName), and QELInput::UseBuiltInNames puts them back.
// Relies on: nothing but the standard library.
#pragma once

namespace keytables {

constexpr int kNameRows = 240;
constexpr int kNameLength = 24;  // characters per row, without the terminator

// The built-in name of an input code 0..239: "na" for unnamed keys 0..218, "" from 219 on. Null
// for codes outside 0..239.
const char* BuiltInName(int code);

}  // namespace keytables
