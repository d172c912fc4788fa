// Fixed classes of graphics that drawing and the windows test: gore, blood and the short blood list.
#pragma once

#include <cstdint>

// The object forms (`CObj::IsGoreGraphic`, `CObj::IsListedGraphic`) test graphic + increment; these take
// the graphic alone (the drag window's form).

/// 6941, 6942, 7389-7408, 7583-7588, 7597-7602: drawn as a neutral item under `CensorFlesh`.
bool IsGoreGraphicNumber(int32_t graphic);
/// The blood graphics: 3616, 3618, 3619, 4379-4385, 4622-4630, 4650-4656, 4677-4685, 4702-4705, 4719-4722,
/// 4728-4731, 5701, 6270-6273, 7367-7388, 7409-7442, 7570-7582.
bool IsListedGraphicNumber(int32_t graphic);
/// The short blood list: 3616, 3618, 3619, 4379-4385, 4622-4630, 4677-4685, 4702-4705, 4719-4722, 4728-4731,
/// 7575-7582 (censored rather than left out under `OmitBlood`).
bool IsShortListedGraphic(int32_t graphic);
/// `IsCoinGraphic`: 654, 3821 and 3824, whose picture grows with the amount.
bool IsCoinGraphic(int32_t graphic);
