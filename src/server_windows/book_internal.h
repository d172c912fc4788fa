// Helpers shared by the book window's files: the font the pages are drawn and measured in.
#pragma once

#include <algorithm>

#include "render/gump_rect.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"

/// Selects Unicode font 1, in which the pages are drawn, wrapped and measured, for a scope; the font
/// selected before comes back at its end.
class BookFontScope {
public:
    BookFontScope() : saved_(GetUnicodeFont()) { SetUnicodeFont(kBookFont); }
    ~BookFontScope() { SetUnicodeFont(saved_); }
    BookFontScope(const BookFontScope&) = delete;
    BookFontScope& operator=(const BookFontScope&) = delete;

    static constexpr int kBookFont = 1;

private:
    int saved_;
};

/// The rectangle from (left, top) to (right, bottom), both corners included, cut to the surface.
inline GumpRect ClipToSurface(const GumpRect& corners, const GumpSurface& surface) {
    return {std::max(corners.left, 0), std::max(corners.top, 0),
            std::min<int32_t>(corners.right + 1, surface.width), std::min<int32_t>(corners.bottom + 1, surface.height)};
}
