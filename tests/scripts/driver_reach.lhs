# What a script reaches beyond a class's first instance: the components of any object, an
# instance by number, pending delayed calls, sounds, haptic pulses and labels that hold numbers;
# and printed values that paste back exactly.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set SaveAndLoad.popupMessagesPlayed[0] true
frames 10
expect Engine.hapticPulses == 0
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Play
frames 1
click @UI/SkipIntro
until Procedural_Manager.moveEnviro == true within 1200
# 3, 2, 1 and GO each gave a pulse.
expect Engine.hapticPulses == 4
expect @World/Environment/UnderwaterCrocs/CrocUnderwater_0:Animator.state == Croc_Swim
expect @World/Environment/UnderwaterCrocs/CrocUnderwater_0:CrocUnderwater._currentState == 0
expect CrocUnderwater[3]._currentState == 0
expect @World/Environment/Blocks/Block_0/Lily_A/Daz:Animator.state == Frog_Idle
expect @World/Environment/Blocks/Block_0/LilySpawn/Gem_1:SphereCollider.enabled == false
expect @UI/HUD/Score:Text.text == 0
expect @UI/HUD/Score.text < 1
frames 37
# Printed as the shortest text that reads back: these are the values, not six digits of them.
expect Procedural_Manager.speed == 2.061671
expect Procedural_Manager.speed > 2.0616708
expect @World/Environment/Blocks/Block_0/Lily_A/Daz.position.z == 31.613762
expect @World/Environment/Blocks/Block_0/Lily_A/Daz.position.z != 31.6138
expect @Hubs/FrogFx:AudioSource.playCount == 0
# Lane 0 holds no pad at the start: the frog falls, the tap sounds, the crocodile's timeline
# plays, and the prompt is asked for half a second later.
lane 0
until MainControl.died == true within 60
expect @Hubs/FrogFx:AudioSource.playCount == 1
expect @Hubs/FrogFx:AudioSource.lastOneShot contains tap_
expect @World/FallCroc:Timeline.playing == true
expect MainControl.isInvoking(PromptUsr) == true
expect Procedural_Manager.isInvoking(Prompt) == false
until MainControl.isInvoking(PromptUsr) == false within 60
expect Procedural_Manager.isInvoking(Prompt) == true
until @UI/DeathPrompt.alpha == 1 within 120
expect @World/FallCroc:Timeline.time > 1
expect MainControl.isRoutineRunning(MoveUnderwater) == false
expect @UI/DeathPrompt/Best.text >= 0
