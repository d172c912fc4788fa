// ParseHtmlHeader: reads the title and the body attributes (colours, margins) of an HTML page before its
// body is laid out, and leaves only the body in the text. The HTML layout (gumps/html_layout.h) calls it.
#pragma once

#include <cstdint>
#include <string>

class HtmlLayout;

/// The title a page without a TITLE element shows.
inline constexpr const char16_t* kDefaultHtmlTitle = u"VELORIA ONLINE";

/// Sets the layout's title ("VELORIA ONLINE" unless the page has a TITLE, at most 512 units) and its
/// margins from the BODY tag; each colour the BODY gives (TEXT, BGCOLOR, LINK, VLINK: a name, a decimal
/// number or "#RRGGBB" in 0..0x7FFF) goes to its out value, and values that find none are left alone.
/// The body moves to the front of the text and "</BODY" ends it. Nothing but the title is touched for a
/// layout with the plain-text or no-links flag. True when the text changed.
bool ParseHtmlHeader(HtmlLayout& layout, std::u16string& text, int32_t* textColour, int32_t* backgroundColour,
                     int32_t* linkColour, int32_t* visitedLinkColour);
