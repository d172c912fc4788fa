// The overhead texts an object carries, kept while the object is replaced or removed.
#pragma once

class CObj;

/// `SavePendingTexts`: a pending record (8-bit or Unicode by the text's kind, with its times) for each
/// overhead text of the object, appended to the world's pending list; the texts themselves stay with the
/// object, which destroys them when it goes.
void SavePendingTexts(CObj& object);
