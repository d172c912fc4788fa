// Fuzz target: the general-information, party, status, skill, paperdoll, death and group packets, with
// releases, received into an entered world over the main or a secondary connection.
#include <cstddef>
#include <cstdint>

#include "general_info_status_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunGeneralInfoStatus(data, size);
    return 0;
}
