// SliderGump and SliderThumb: a horizontal value slider on a fixed track of gump art, and its draggable thumb.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "gumps/notify_target.h"

class SliderGroup;
class SliderGump;

/// The thumb: gump art 216, dragged along the track; every change of its x goes to the slider's `Notify`.
class SliderThumb : public CGump {
public:
    explicit SliderThumb(SliderGump* ownerSlider);
    ~SliderThumb() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;

    SliderGump* slider = nullptr;
    int32_t pressed = 0;
    int32_t pressX = 0;

    static constexpr int32_t kArt = 216;
};

// A child control: its track is arts 213, 214 three times and 215, drawn opaque into its one surface;
// the thumb is its only child. `value` stays within [`min`, `max`]. The thumb travels over
// 96 - `thumbWidth` pixels for the whole range `min`..`max` both ways, so that a value placed and read back
// from the thumb's position stays the same. Main thread only.
class SliderGump : public CGump, public NotifyTarget {
public:
    /// A slider at (x, y) with the given id, its thumb attached and its track painted; range 0..100, value 0.
    SliderGump(int32_t sx, int32_t sy, int32_t sliderId);
    ~SliderGump() override;

    /// Sets the range (a `max` below `min` is raised to it) and clamps the value into it.
    void SetRange(int32_t low, int32_t high);
    /// Clamps the value to [`min`, `max`]; the thumb is not moved.
    void SetValue(int32_t newValue);
    /// Moves the thumb to where the value lies on the track.
    void PlaceThumb();
    /// The thumb's new x: the value it stands for, then the group (when set) hears the slider's id.
    void Notify(int32_t thumbX) override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    bool CloseWithAll() const override { return false; }

    /// The pixels the thumb travels over (never below 0).
    int32_t Travel() const;

    SliderThumb* thumb = nullptr;
    int32_t id = 0;
    SliderGroup* group = nullptr;
    int32_t min = 0;
    int32_t max = 100;
    int32_t value = 0;
    int32_t thumbWidth = 0;

    /// The track's arts: left end, middle (three times), right end.
    static constexpr int32_t kLeftArt = 213;
    static constexpr int32_t kMiddleArt = 214;
    static constexpr int32_t kRightArt = 215;
    /// The width over which the thumb's left edge and the thumb share the range.
    static constexpr int32_t kTrackSpan = 96;

private:
    void PaintTrack();
};
