// QELInput's hook into its window's procedure. The window layer is not in the platform yet, so
// the hook records nothing and the frame's window procedure must pass messages to
// QELInput::HandleMessage itself.
// Relies on: engine/input/QELInput.h.
#include "engine/input/QELInput.h"

void QELInput::HookWindow() { oldProc_ = nullptr; }

void QELInput::UnhookWindow() { oldProc_ = nullptr; }
