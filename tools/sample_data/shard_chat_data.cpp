// The sample install's shard chat art, drawn by code.
#include "shard_chat_data.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

// The art number becomes the packed record name that keys the entry. pixelAt receives coordinates
// local to the picture, from its top-left corner, and a value of 0 leaves that pixel transparent.
void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

// The rim is one pixel wide and is tested first, so it wins over the fill. Callers that draw a
// mark on a face test the mark before calling this.
uint16_t Face(int x, int y, int w, int h, uint16_t fill) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kShardChatRim;
    return fill;
}

/// A strip's row: rims, frame, the text panel and (when given) the thumb's groove.
uint16_t StripPixel(int x, int width, bool panel, int panelLeft, int panelRight, int grooveRight) {
    // The tests run from the outside in: rim, panel, groove, then frame for what is left. For the
    // 300-wide strip that gives rim at 0-1 and 298-299, panel at 24-251, groove at 252-268 and
    // frame elsewhere.
    if (x < 2 || x >= width - 2) return kShardChatRim;
    // The contacts panel's list is light: its names are drawn in a dark hue.
    if (panel && x >= panelLeft && x <= panelRight) return width == kContactsArtWidth ? kContactsList : kShardChatPanel;
    // The groove starts right after panelRight and shares the panel's rows, so it stops where the
    // panel does.
    if (panel && x > panelRight && x <= grooveRight) return kShardChatGroove;
    return kShardChatFrame;
}

/// A four-piece strip: top with a title, two middles, a bottom.
void AddStrip(std::vector<KzpEntry>& gumps, int32_t top, int width, int topHeight, int bottomHeight, int panelTop,
              int panelLeft, int panelRight, int grooveRight, const std::string& label) {
    // The label is captured by value and tested before the strip's own pixels, so its letters lie
    // over the frame.
    Add(gumps, top, width, topHeight, [=](int x, int y) -> uint16_t {
        if (y < 2) return kShardChatRim;
        if (!label.empty() && PatternTextPixel(label, 16, 24, 2, x, y)) return kShardChatTitle;
        return StripPixel(x, width, y >= panelTop, panelLeft, panelRight, grooveRight);
    });
    for (int piece = 0; piece < 2; ++piece) {
        // Each middle carries a 2 x 4 tick in the frame left of the panel, at rows 4-7 in the
        // first and 12-15 in the second, which tells the two apart. The panel fills all 20 rows,
        // so stacked pieces join without a seam.
        Add(gumps, top + 1 + piece, width, 20, [=](int x, int y) -> uint16_t {
            if (x >= 3 && x < 5 && y >= 4 + piece * 8 && y < 8 + piece * 8) return kShardChatTitle;
            return StripPixel(x, width, true, panelLeft, panelRight, grooveRight);
        });
    }
    // The panel runs on for ten rows to meet the middle above, then the frame closes it. The last
    // two rows are rim, mirroring the top piece.
    Add(gumps, top + 3, width, bottomHeight, [=](int x, int y) -> uint16_t {
        if (y >= bottomHeight - 2) return kShardChatRim;
        return StripPixel(x, width, y < 10, panelLeft, panelRight, grooveRight);
    });
}

/// A round mark of a colour with a rim, centred at (c, c) with radius r, on a transparent square.
std::function<uint16_t(int, int)> Dot(int c, int r, uint16_t fill) {
    // Squared distances avoid a root. With r = 5, d up to 9 is fill, 10 to 25 is rim and anything
    // more is transparent.
    return [c, r, fill](int x, int y) -> uint16_t {
        const int d = (x - c) * (x - c) + (y - c) * (y - c);
        if (d > r * r) return 0;
        if (d > (r - 2) * (r - 2)) return kShardChatRim;
        return fill;
    };
}

/// A square button with a glyph.
std::function<uint16_t(int, int)> Glyph(int w, int h, uint16_t fill, const std::string& text, int left, int top) {
    return [=](int x, int y) -> uint16_t {
        if (PatternTextPixel(text, left, top, 1, x, y)) return ShardChatRgb(31, 31, 31);
        return Face(x, y, w, h, fill);
    };
}

}  // namespace

void AddShardChatGumpArt(std::vector<KzpEntry>& gumps) {
    // The bare numbers are top height, bottom height, the panel's first row in the top piece,
    // panel left, panel right and groove right.
    AddStrip(gumps, kShardChatTopArt, kShardChatArtWidth, 100, 60, 57, 24, 251, 268, "SHARD CHAT");
    AddStrip(gumps, kContactsTopArt, kContactsArtWidth, 100, 40, 70, 6, 148, 164, "");
    const int s = kShardChatButtonSize;
    Add(gumps, 1604, s, s, Glyph(s, s, kContactRemove, "x", 5, 4));
    Add(gumps, 1605, s, s, Glyph(s, s, kContactQuery, "?", 5, 4));
    // The presence marks keep their top-left corner clear: the unread mark stands there.
    Add(gumps, 1606, s, s, Dot(10, 5, kContactOffline));
    Add(gumps, 1607, s, s, Dot(10, 5, kContactOnline));
    Add(gumps, 1608, s, s, Dot(10, 5, kContactCurrent));
    Add(gumps, 1609, 14, 14, [](int x, int y) { return Face(x, y, 14, 14, kShardChatTitle); });
    Add(gumps, 1610, kShardChatToggleWidth, kShardChatToggleHeight,
        Glyph(kShardChatToggleWidth, kShardChatToggleHeight, kShardChatToggleFace, "<", 7, 16));
    Add(gumps, 1611, kShardChatToggleWidth, kShardChatToggleHeight,
        Glyph(kShardChatToggleWidth, kShardChatToggleHeight, kShardChatToggleFace, ">", 7, 16));
    // The minimise bar covers columns 6-17 and rows 12-14, low on the face.
    Add(gumps, 1623, 24, 20, [](int x, int y) -> uint16_t {
        if (y >= 12 && y < 15 && x >= 6 && x < 18) return kShardChatTitle;
        return Face(x, y, 24, 20, kShardChatToggleFace);
    });
    Add(gumps, 1624, kShardChatMinimizedWidth, kShardChatMinimizedHeight,
        Glyph(kShardChatMinimizedWidth, kShardChatMinimizedHeight, kShardChatMinimizedFace, "SC", 24, 18));
    for (int32_t art : {1625, 1626}) {
        const uint16_t fill = art == 1625 ? kShardChatToggleFace : kShardChatFrame;
        // Pixels whose x + y is a multiple of 5, such as (4, 6), form diagonal grip lines. The
        // bounds keep them to columns 4-21 and rows 4-17, clear of the rim.
        Add(gumps, art, 24, 20, [fill](int x, int y) -> uint16_t {
            if (x > 3 && y > 3 && (x + y) % 5 == 0 && x < 22 && y < 18) return kShardChatTitle;
            return Face(x, y, 24, 20, fill);
        });
    }
    Add(gumps, 1671, 16, 16, Glyph(16, 16, kShardChatNewMessage, "!", 5, 4));
    Add(gumps, 1672, 8, 8, Dot(3, 3, kShardChatUnread));
}

}  // namespace SampleData
