// Labels and panels.
#include "engine/gui/Label.h"

// The alignment is stored as given and read again only when painting.
Label::Label(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
             uint32_t alignment, int32_t id)
    : Component(x, y, width, height, text, id), alignment_(alignment) {}

// The text is placed inside the client rectangle, so any frame around the label stays clear of it.
void Label::PaintContent(CQELGfxPage* page) { DrawAlignedText(page, text_, client_, alignment_); }

Panel::Panel(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
             int32_t id)
    : Component(x, y, width, height, text, id) {}

// An empty override: a panel's area shows only its frame pass and its children.
void Panel::PaintContent(CQELGfxPage*) {}
