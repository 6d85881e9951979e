# A start once the first tutorial has been seen: the cinematic hands over to the closing
# section at 55.31 s and the countdown runs at once, in Chinese when the screen says so.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set SaveAndLoad.popupMessagesPlayed[0] true
set ScreenResolutions.languageDefault 2
frames 10
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Play
frames 1
click @UI/SkipIntro
until FrogGameBegin.countingDown == true within 900
expect FrogGameBegin.introPD.time >= 55.31
expect FrogGameBegin.introPD.time < 55.33
expect @UI/Popup.active == false
expect @UI/Countdown/Count.text == 3
seconds 3
expect @UI/Countdown/Count.text == 开始
seconds 1
expect Procedural_Manager.moveEnviro == true
expect PostProcessVolume.profile == run
