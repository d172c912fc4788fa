// The recording of mobile action requests while the effect queue frames a sequence: the request as the
// recorder keeps it and the two calls the mobiles make.
#pragma once

#include <cstdint>

class CMobile;

/// One action request as the recorder keeps it.
struct AnimationRequest {
    CMobile* mobile = nullptr;
    uint16_t group = 0;
    uint16_t frameCount = 0;
    uint16_t delay = 0;
    uint16_t repeatCount = 0;
    uint16_t backward = 0;
    uint16_t repeat = 0;
};

/// True while action requests are recorded instead of played (the effect queue's sequencing flag).
bool IsRecordingAnimationRequests();
/// Hands a request to the recorder (a record of kind 7).
void RecordAnimationRequest(const AnimationRequest& request);
