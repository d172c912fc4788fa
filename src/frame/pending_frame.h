// Pending: calls into parts of the application frame that are not built yet (empty bodies).
// Each later piece replaces its declarations here with its real header.
#pragma once

#include <cstdint>

// Hardware survey.
void HardwareSurvey();

// Processor identification: packages times cores per package (claimed into the assets' boundary table
// for the job system).
uint32_t GetProcessorCoreCount();

// Installation flags (0x01: a partial installation).
bool IsInstallFlagSet(uint32_t mask);
