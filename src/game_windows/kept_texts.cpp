// The overhead texts an object carries, kept while the object is replaced or removed.
#include "game_windows/kept_texts.h"

#include "game_windows/bark_gump.h"
#include "world/item.h"
#include "world/object_lists.h"

void SavePendingTexts(CObj& object) {
    if (!object.IsDynamic()) return;
    const uint32_t serial = static_cast<CItem&>(object).serial;
    // From the newest along the older links; each label is a bark gump.
    for (CGump* gump = object.overheadTexts; gump != nullptr && IsValidObject(gump);) {
        auto* label = static_cast<CBarkGump*>(gump);
        PendingOverheadText record;
        record.serial = serial;
        record.unicode = !label->IsNarrowText();
        if (record.unicode) {
            record.wideText = static_cast<CUnicodeBarkGump*>(label)->wideText;
        } else {
            record.text = label->text;
        }
        record.font = label->font;
        record.hue = label->hue;
        record.createdTime = label->createdTime;
        record.lifetime = label->duration;
        AddPendingOverheadText(record);
        gump = label->older;
    }
}
