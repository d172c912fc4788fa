// Helpers shared by the HTML header reader and the HTML layout's parser: tag names and attribute values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HtmlLayout;

namespace HtmlText {

/// True when `text` from `pos` begins with the ASCII `name`, ignoring case; never reads past the text.
bool StartsWithName(const std::u16string& text, size_t pos, const char* name);
/// The position of the next ">" from `pos`, or the text's length.
size_t FindTagEnd(const std::u16string& text, size_t pos);
/// A colour value at `pos`: a colour name, a decimal number or "#RRGGBB". True with the value in `colour`
/// when it lies in 0..0x7FFF. `consumed` gets the length of a number or "#" value (valid or not), so that
/// the scan passes over it whole; 0 when nothing numeric starts there.
bool TakeColour(const std::u16string& text, size_t pos, int32_t* colour, size_t* consumed);
/// A decimal number at `pos` (at most 9 digits are read; more are passed over); false when no digit starts
/// there. `consumed` gets the number's length.
bool TakeNumber(const std::u16string& text, size_t pos, int32_t* number, size_t* consumed);

}  // namespace HtmlText

/// The body parser: the text's tags become the layout's runs and links (gumps/html_parser.cpp).
void ParseHtmlBody(HtmlLayout& layout, std::u16string body);
