// The job system made with the processor's core count.
#include "assets/jobs/job_system.h"
#include "base/processor_info.h"

namespace QX::Jobs {

JobSystem::JobSystem(bool runWithThreads) : JobSystem(runWithThreads, GetProcessorCoreCount()) {}

}  // namespace QX::Jobs
