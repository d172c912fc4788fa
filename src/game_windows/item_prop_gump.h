// CItemPropGump: the old-style item property label - a two-line overhead label over an item (its title,
// then its crafter and properties in brackets) for servers without property lists; and the reader of the
// general-information notice that makes it.
#pragma once

#include <cstdint>
#include <string>

#include "game_windows/bark_gump.h"

class CObj;
class PacketReader;

// A label of an object's overhead stack (at most one item property label per object: a newer one replaces
// it). It lives as long as overhead text does and draws as it does; both lines also go to the journal.
// Main thread only.
class CItemPropGump : public CBarkGump {
public:
    /// Joins the object's labels (replacing its older item property label) at the object or, for an
    /// object inside a container or worn, over the window that shows it; `Abandoned` when that window is
    /// not open.
    CItemPropGump(uint32_t titleCliloc, CGump* window, CObj* object);
    ~CItemPropGump() override;

    bool IsItemPropGump() const override { return true; }
    /// The image is built once by `BuildLabel`; the overhead highlight does not repaint it.
    void RedrawText(uint16_t, const GumpRect&) override {}

    /// Appends a property while fewer than 10 are kept.
    void AddProperty(uint32_t number, uint16_t value);
    /// A copy of the crafter's name (8-bit text); n below 1 leaves none.
    void SetCrafterName(const uint8_t* bytes, int32_t n);
    /// Lays out, journals and draws both lines, and stands the label over its anchor. The image is never
    /// wider than the screen: a longer line is drawn centred and cut at both sides.
    void BuildLabel();

    /// The two lines as built.
    const std::u16string& Title() const { return title_; }
    const std::u16string& SecondLine() const { return secondLine_; }

    // ---- Fields, in their documented order ----
    int32_t identified = 1;
    uint32_t propertyNumbers[10] = {};
    uint16_t propertyValues[10] = {};
    int32_t propertyCount = 0;
    std::string crafterName;
    bool hasCrafterName = false;

    static constexpr int32_t kMaxProperties = 10;
    /// The longest crafter name the notice's reader keeps: the text one overhead label holds.
    static constexpr int32_t kMaxCrafterName = kTextCapacity - 1;
    static constexpr uint16_t kLabelHue = 1153;
    static constexpr uint16_t kNoValue = 0xFFFF;
    static constexpr uint32_t kCraftedByText = 1037009;
    static constexpr uint32_t kUnidentifiedText = 1038000;

private:
    std::u16string title_;
    std::u16string secondLine_;
};

/// `HandleObjectDescription`: the rest of an old-style 0xBF sub-command 0x10 (after the sub-command): the
/// serial, the title and the codes up to -1 (or -4, or the packet's end). An unknown serial reads the packet
/// and shows nothing.
void HandleObjectDescription(PacketReader& in);
