# A run that dies, revives for flies, dies again without the flies for the dearer second
# revive, and restarts: the prompt opens once per death and each button does its part.
# The English interface (the prices read "100 flies"), whatever the machine's locale.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set ScreenResolutions.languageDefault 1
set SaveAndLoad.popupMessagesPlayed[0] true
frames 10
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Play
frames 1
click @UI/SkipIntro
until Procedural_Manager.moveEnviro == true within 1200
# The start pad's fly, if the tongue goes for it, is caught before the totals are set.
until PlayerDeath.thisFly == null within 600
set @UI/HUD/Flies.text 450
expect MainControl.flyMultiplier == 100
# Lane 0 holds no pad at the start: the frog falls and the crocodile snaps it up.
lane 0
until MainControl.died == true within 60
until @UI/DeathPrompt.alpha == 1 within 120
expect @UI/DeathPrompt/ReviveFlies/FlyPrice.text == "100 flies"
expect @UI/DeathPrompt/FlyLadder.text == "then 500"
click @UI/DeathPrompt/ReviveFlies
frames 2
expect @UI/HUD/Flies.text == 350
expect MainControl.flyMultiplier == 500
expect MainControl.gemMultiplier == 5
expect MainControl.died == false
expect MainControl.hasRevived == true
expect Procedural_Manager.moveEnviro == true
expect @UI/Controls.active == true
until @UI/DeathPrompt.alpha == 0 within 60
# The second death: the camera catches a frog that stays put.
until MainControl.restarted == true within 1800
until @UI/DeathPrompt.alpha == 1 within 600
expect @UI/DeathPrompt/ReviveFlies/FlyPrice.text == "500 flies"
click @UI/DeathPrompt/ReviveFlies
frames 2
# 350 flies do not pay for 500: nothing is paid and the prompt stays.
expect @UI/HUD/Flies.text == 350
expect MainControl.flyMultiplier == 500
expect MainControl.died == true
expect @UI/DeathPrompt.alpha == 1
# The store came up over the prompt at its fly page: back to the prompt, as a player goes.
until @UI/Store.alpha == 1 within 60
click @UI/Store/Back
until @UI/Store.alpha == 0 within 60
click @UI/DeathPrompt/Restart
frames 2
expect MainControl.died == false
expect MainControl.scoreVal == 0
expect Procedural_Manager.moveEnviro == true
expect @World/Environment/Blocks/Block_0.localPosition.z == 2.5
expect @World/Environment/Blocks/Block_11.localPosition.z == 57.5
# The rig is back at its start and moving again at 0.5.
expect @CameraRig.localPosition.z >= 24.1138
expect @CameraRig.localPosition.z < 24.15
seconds 0.5
expect MainControl.restarted == false
expect @UI/DeathPrompt.alpha == 0
expect @World/Environment/Blocks/Block_11.active == true
# The fresh run plays: the middle pad is ahead, and a hop onto it scores.
expect MainControl.posVal == 1
until @UI/Controls/Lane1.interactable == true within 60
lane 1
seconds 1
expect MainControl.scoreVal == 1
expect MainControl.died == false
