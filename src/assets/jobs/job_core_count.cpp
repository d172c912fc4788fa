// The job system made with the processor's core count, which the frame hands in through the boundary.
#include "assets/assets_boundary.h"
#include "assets/jobs/job_system.h"

namespace QX::Jobs {

JobSystem::JobSystem(bool runWithThreads) : JobSystem(runWithThreads, GetAssetsBoundary().processorCoreCount()) {}

}  // namespace QX::Jobs
