// The game flow's operations of the command class: intro, countdown, restart, menus, settings.
#include "run/function_calls.h"

namespace lily {

void FunctionCalls::registerFlowCalls() {}

void FunctionCalls::SoundThemeSwitch(std::int32_t) {}

}  // namespace lily
