// The descriptor views over the engine's pictures and pages. Kept apart from the drawing code so
// that only this file depends on CQELImage and CQELGfxPage.
#include "engine/graphics/ContextDescriptor.h"
#include "engine/graphics/GfxPage.h"
#include "engine/graphics/Image.h"

CContextDescriptor::CContextDescriptor(CQELImage* image, const QELGfxPalette* palette) {
  if (image)
    ViewImage(image->GetData(), image->GetWidth(), image->GetHeight(), image->GetDepth(), palette);
}

CContextDescriptor::CContextDescriptor(CQELGfxPage* page, const QELGfxPalette* palette) {
  if (page)
    ViewPage(page->GetBuffer(), page->GetWidth(), page->GetHeight(), page->GetDepth(),
             page->GetPitch(), page->GetOriginX(), page->GetOriginY(), palette);
}
