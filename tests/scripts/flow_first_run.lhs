# The very first run: menu, play, the cinematic and its skip, tutorial popup 0 with its video
# and no countdown; continue; 3, 2, 1, GO one second apart; the run begins a second later.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set ScreenResolutions.languageDefault 1
frames 30
expect @UI/Menu.active == true
expect FrogGameBegin.introPD.time > 0
expect Procedural_Manager.moveEnviro == false
expect @UI/Controls/Lane1.interactable == false
# The lane buttons are not on the menu: the countdown brings them up.
expect @UI/Controls.active == false
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Play
frames 1
expect @UI/SkipIntro.active == true
expect Variable_Manager.enableCinematics == false
expect FrogGameBegin.introPD.time >= 25.1
click @UI/SkipIntro
frames 1
expect FrogGameBegin.introPD.time >= 41.2
expect FrogGameBegin.introPD.time < 41.3
expect @UI/SkipIntro.active == false
# The menu has sunk away meanwhile and is switched off.
until @UI/Menu.active == false within 30
until @UI/Popup.active == true within 900
expect SaveAndLoad.popupMessagesPlayed[0] == true
expect @UI/Popup/Card/Message.text == "Tap the controls to move to either the left, middle or right rows"
expect @UI/Popup/Card/Continue/Text.text == "Good Luck"
expect @UI/Popup/Card/Title.active == false
seconds 5
expect FrogGameBegin.countingDown == false
expect @UI/Countdown.active == false
expect Procedural_Manager.moveEnviro == false
click @UI/Popup/Card/Continue
frames 1
expect @UI/Popup.active == false
expect @UI/Countdown.active == true
expect @UI/Countdown/Count.text == 3
expect @UI/Controls.active == true
seconds 1
expect @UI/Countdown/Count.text == 2
seconds 1
expect @UI/Countdown/Count.text == 1
seconds 1
expect @UI/Countdown/Count.text == GO
expect Procedural_Manager.moveEnviro == false
seconds 1
expect Procedural_Manager.moveEnviro == true
expect FrogGameBegin.initialStart == true
expect @UI/Controls/Lane1.interactable == true
expect @UI/HUD/Score.active == true
expect @UI/Countdown.active == false
expect @CameraRig/MainCamera.active == true
expect @World/Intro.active == false
