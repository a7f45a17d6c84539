// The registered default pictures and font of new controls.
#include "engine/gui/GuiAssets.h"

namespace {
GuiAssets g_assets;
}

void SetGuiAssets(const GuiAssets& assets) { g_assets = assets; }

const GuiAssets& GetGuiAssets() { return g_assets; }
