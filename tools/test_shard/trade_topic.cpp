// Rules of secure trade with the shard's trader.
#include "topics.h"

namespace TestShard {

bool StartTradeOnDrop(RuleContext&, uint32_t) { return false; }

}  // namespace TestShard
