// Pending: empty bodies for parts of the application frame that are not built yet.
#include "frame/pending_frame.h"

bool PatchListExists() { return false; }
bool ApplyPatchList() { return false; }
