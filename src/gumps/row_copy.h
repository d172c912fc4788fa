// The row copy of gump surfaces into the back buffer: zero pixels are transparent and leave what lies
// below; every other pixel is copied. Built for the baseline and, on x86-64, for AVX2 and AVX-512
// processors too.
#pragma once

#include <cstdint>

namespace GumpRowCopy {

/// The forms of the copy; each gives the same pixels.
enum class Form { Baseline, Avx2, Avx512 };

/// The form `CopyRows` takes on this processor.
Form BestForm();
/// True when this build and processor can run the form.
bool Available(Form form);

/// Copies `rows` rows of `count` pixels, zero pixels skipped, with the best form.
void CopyRows(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch, int sourcePitch);
/// The same with a chosen form (one that `Available` answers true for); for comparing the forms.
void CopyRowsWith(Form form, int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                  int sourcePitch);

}  // namespace GumpRowCopy
