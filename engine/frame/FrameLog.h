// Small bridge from the frame classes to the file log ".\log.txt" (raw text, no time stamp).
#pragma once
#include <string>

// Appends `text` as is to the file log; failures are silent, as logging must never stop the frame.
void WriteFileLog(const std::string& text);
