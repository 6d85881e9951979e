# A popup in the middle of a run: at score 8 the whirlpools tutorial stops the river; continue
# resumes it at once, without a countdown, and the popup does not open again.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set ScreenResolutions.languageDefault 1
set SaveAndLoad.popupMessagesPlayed[0] true
set Variable_Manager.enableCinematics false
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Play
until Procedural_Manager.moveEnviro == true within 300
set MainControl.frogCamDist -1000000
frames 30
set MainControl.scoreVal 8
frames 1
expect @UI/Popup.active == true
expect @UI/Popup/Card/Title.active == true
expect @UI/Popup/Card/Title.text == Whirlpools
expect Procedural_Manager.moveEnviro == false
expect Procedural_Manager.speed == 0.8
expect SaveAndLoad.popupMessagesPlayed[2] == true
click @UI/Popup/Card/Continue
frames 1
expect Procedural_Manager.moveEnviro == true
expect FrogGameBegin.countingDown == false
expect @UI/Countdown.active == false
frames 30
expect @UI/Popup.active == false
