// The run's operations of the command class: lane buttons and the pad-activation trigger.
#include "run/function_calls.h"

namespace lily {

void FunctionCalls::registerRunCalls() {}

}  // namespace lily
