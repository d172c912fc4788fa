// What the sound code asks of the program above it: the shared audio lock and the error box. One table,
// claimed at start-up by the frame's wiring.
#pragma once

#include "base/boundary.h"

/// The error box as the platform shows it: what the error slot does while unclaimed.
void ShowSoundErrorBox(const char* caption, const char* text);

// Unclaimed, a slot does nothing, except where its comment documents another default. Main thread only.
struct AudioBoundary : BoundaryTable {
    AudioBoundary() : BoundaryTable("audio") {}

    /// The shared audio lock (which sleeps while another holder has it). Unclaimed: no lock.
    BoundarySlot<void()> acquireLock{this, "acquireLock"};
    BoundarySlot<void()> releaseLock{this, "releaseLock"};
    /// A failure box. Unclaimed: the platform's message box (`ShowSoundErrorBox`).
    BoundarySlot<void(const char* caption, const char* text)> showError{this, "showError", ShowSoundErrorBox};
};

/// The table in use.
AudioBoundary& GetAudioBoundary();
