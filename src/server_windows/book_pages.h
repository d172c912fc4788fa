// The pages of a book window: slots of 21 lines, filled from the book pages packet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kBookLinesPerPage = 21;
inline constexpr int32_t kBookLineLength = 79;

/// The pages a book window keeps: one slot per page of the book (its page count), each with up to 21
/// lines of up to 79 characters and a line count; the number of its first page and the two-page layout
/// flag. A page or line the packet gives that has no slot is dropped: nothing is written outside the pages.
struct BookPages {
    struct Page {
        std::array<std::u16string, kBookLinesPerPage> lines;
        int32_t lineCount = 0;
    };
    std::vector<Page> pages;
    int32_t firstPage = 1;
    bool twoPageLayout = false;

    /// The slot of a page number: page - 1 with the layout flag set, else page - first page; -1 when the
    /// book has no such slot.
    int32_t SlotOf(int32_t page) const;
    /// Puts the lines in the page's slot (each cut to 79 characters; lines past 21 dropped), empties the
    /// slot's later lines and stores its line count; false (nothing changed) when the page has no slot.
    bool Fill(int32_t page, const std::vector<std::u16string>& lines);
};
