// CHueControl: the grid of colour swatches that the creation and race change windows embed to offer skin,
// hair, shirt and pants colours.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// A hue control is a child of its owner window, hidden until the owner shows it. The swatch under a
// resting pointer becomes the choice and the owner hears of it through `OnChildKey`, so the owner can
// preview it; a click confirms it, tells the owner and hides the grid. The control paints one surface of
// its own size. Main thread only.
class CHueControl : public CGump {
public:
    static constexpr int kMaxRows = 50;
    static constexpr int kMaxColumns = 100;
    /// The white pixel that marks the selected swatch.
    static constexpr uint16_t kMarkColour = 0x7FFF;

    /// A random source for the first choice of a randomised control: one value per call, 0 or more.
    using RandomSource = int (*)();

    /// Builds the value grid of `gridKind`, picks the first choice, makes a w x h surface and paints it.
    /// The control starts hidden; `owner` hears of every choice.
    CHueControl(int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t gridKind, CGump* ownerGump,
                int32_t backgroundArtId, bool randomise);
    ~CHueControl() override;

    /// Repaints the surface: the background art tiled, every swatch, the mark on the selected one.
    void DrawSwatches();
    /// Selects the cell under a local point (clamped into the grid).
    void SelectAt(int px, int py);
    int32_t ValueAt(int row, int column) const { return values[row][column]; }

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int, int) override {}
    void OnHover() override {}
    bool IsHueGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    // Serves tests.
    /// Replaces the random source (tests); null puts back the standard generator.
    static void SetRandomSource(RandomSource source);

    int32_t selectedRow = 0;
    int32_t selectedColumn = 0;
    uint16_t selectedHue = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t smallest = 0;
    int32_t largest = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t gridLeft = 0;
    int32_t gridTop = 0;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    int32_t kind = 0;
    /// The window told of every choice; it owns this control as a child.
    CGump* ownerWindow = nullptr;
    int32_t backgroundArt = 0;
    int32_t values[kMaxRows][kMaxColumns] = {};

private:
    void BuildGrid();
    void FillFromList(const int32_t* list, int count);
    void FillByRule(int32_t first, int32_t last);
    void FillDoubling();
};

/// The colour a hue control shows for a grid value: colour 16 of the hue table entry the value names, in
/// the back buffer's pixel form.
uint16_t HueSwatchColour(int32_t value);
