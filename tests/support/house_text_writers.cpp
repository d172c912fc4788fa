// Test fixture writers of the house designer's text tables.
#include "support/house_text_writers.h"

namespace TestSupport {

// Turns rows of numbers into complete text tables held in one string, leaving the writing to the
// caller. The headings are fixed text and the values are not checked, so a name with a space in it
// would shift the columns behind it.
std::string SuppInfoText(const std::vector<SuppInfoLine>& lines) {
    std::string text = "Name Graphic Unused Alone -Y1 -Y2 +X1 +X2 +Y1 +Y2 -X1 -X2 Carries LeanX LeanY LeanXY\n";
    text += "---- ------- ------ ----- --- --- --- --- --- --- --- --- ------- ----- ----- ------\n";
    for (const SuppInfoLine& l : lines) {
        // The array order is the column order in the file, since the loop below writes it as it
        // stands.
        const int columns[] = {l.unused,         l.standsAlone,    l.connectMinusY1, l.connectMinusY2,
                               l.connectPlusX1,  l.connectPlusX2,  l.connectPlusY1,  l.connectPlusY2,
                               l.connectMinusX1, l.connectMinusX2, l.supportsAbove,  l.leansPlusX,
                               l.leansPlusY,     l.leansDiagonal};
        text += l.name + " " + std::to_string(l.graphic);
        for (int column : columns) text += " " + std::to_string(column);
        text += "\n";
    }
    return text;
}

std::string HouseCategoryText(const std::vector<std::vector<int32_t>>& rows) {
    std::string text = "Category table\n";
    text += "Columns as the row class reads them\n";
    for (const std::vector<int32_t>& row : rows) {
        // The first value gets no space before it, so {3, 7} gives "3 7" and an empty row gives a
        // blank line.
        for (size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : " ") + std::to_string(row[i]);
        text += "\n";
    }
    return text;
}

}  // namespace TestSupport
