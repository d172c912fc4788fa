// Test fixture writers of the house designer's text tables: the support table ("suppinfo.txt") and the
// category tables ("walls.txt" ... "roof.txt").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

/// One line of the support table: a one-word name, the graphic, then the fourteen flag columns in file
/// order (columns 2 to 15).
struct SuppInfoLine {
    std::string name;
    int32_t graphic = 0;
    int unused = 0;
    int standsAlone = 0;
    int connectMinusY1 = 0;
    int connectMinusY2 = 0;
    int connectPlusX1 = 0;
    int connectPlusX2 = 0;
    int connectPlusY1 = 0;
    int connectPlusY2 = 0;
    int connectMinusX1 = 0;
    int connectMinusX2 = 0;
    int supportsAbove = 0;
    int leansPlusX = 0;
    int leansPlusY = 0;
    int leansDiagonal = 0;
};

/// The support table's text: two header lines, then one line per entry, fields separated by spaces.
std::string SuppInfoText(const std::vector<SuppInfoLine>& lines);

/// A category table's text: two header lines, then each row's integers separated by single spaces.
std::string HouseCategoryText(const std::vector<std::vector<int32_t>>& rows);

}  // namespace TestSupport
