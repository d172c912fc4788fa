// The speech input line's key-down: the keys it takes before any text is typed.
#pragma once

#include <cstdint>

/// The speech input line's key-down (`CInputWindow::OnKeyDown`), for a key no macro binding took and no
/// focused control holds. Alt with F4 or Tab is left to the system (false). Outside the world, or while
/// the modal waiting box is up, every key is taken and does nothing. The arrow and page keys walk: Up 0,
/// Page Up 1, Right 2, Page Down 3, Down 4, End 5, Left 6, Home 7 (screen directions) with the key
/// message's flags, so that a held key's repeats (flag bit 30) walk on through `WalkOrFollowStep`. Ctrl+Q
/// and Ctrl+W recall the line's previous and next history entries; Q, W and V are taken in any case (a
/// typed letter arrives as a character). True when the key was taken.
bool InputWindowHandleKeyDown(uint32_t virtualKey, uint32_t flags);
