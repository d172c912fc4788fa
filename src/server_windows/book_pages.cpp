// The pages of a book window.
#include "server_windows/book_pages.h"

#include <algorithm>

int32_t BookPages::SlotOf(int32_t page) const {
    const int32_t slot = twoPageLayout ? page - 1 : page - firstPage;
    // With first page 4 and two slots, page 5 gives slot 1, while pages 3 and 6 give -1 and 2 and
    // both return -1.
    return slot >= 0 && slot < static_cast<int32_t>(pages.size()) ? slot : -1;
}

bool BookPages::Fill(int32_t page, const std::vector<std::u16string>& lines) {
    const int32_t slot = SlotOf(page);
    if (slot < 0) return false;
    Page& target = pages[static_cast<size_t>(slot)];
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(lines.size()), kBookLinesPerPage);
    // Covers all 21 lines, so a shorter page leaves no text from the one stored before.
    for (int32_t i = 0; i < kBookLinesPerPage; ++i) {
        target.lines[static_cast<size_t>(i)] =
            i < count ? lines[static_cast<size_t>(i)].substr(0, kBookLineLength) : std::u16string();
    }
    target.lineCount = count;
    return true;
}
