// The game flow's operations of the command class: intro, countdown, restart, menus, settings.
#include "run/function_calls.h"

#include "platform/engine.h"

namespace lily {

void FunctionCalls::registerFlowCalls() {}

void FunctionCalls::SoundThemeSwitch(std::int32_t) {}

void FunctionCalls::ApplyHaptics() { engine().services.hapticPulse(); }

}  // namespace lily
