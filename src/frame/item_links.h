// Connects carrying items with the floors around it: the world's use and pick-up reach the amount window,
// the drag picture, the target lists and the text commands; the picture reaches paperdolls.
#pragma once

/// Fills the world's object-action seams and the drag picture's links (start-up; tests that need the whole
/// wiring call it).
void RegisterItemLinks();
