# Before the privacy terms are accepted no time check is made; once they are, a time source
# that cannot be reached leaves every pack locked on the store's gem page, with the no-internet
# badge; the death prompt's video revive brings the frog back once the video has
# played to its end, and a video closed early brings nothing.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set SaveAndLoad.popupMessagesPlayed[0] true
frames 10
expect GemsTimeScript.checksWithheld == 1
expect GemsTimeScript.checksFailed == 1
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Store
frames 30
click @UI/Store/GemTab
frames 30
expect @UI/Store/GemPage.activeInHierarchy == true
expect @UI/Store/GemPage/NoInternetIcon.active == true
expect @UI/Store/GemPage/TermsPendingIcon.active == false
expect @UI/Store/GemPage/GemPack_1.interactable == false
expect @UI/Store/GemPage/GemPack_4/Lock.active == true
click @UI/Store/Exit
frames 60
click @UI/Menu/Play
frames 1
click @UI/SkipIntro
until Procedural_Manager.moveEnviro == true within 1200
# Lane 0 holds no pad at the start: the frog falls and the crocodile snaps it up.
lane 0
until MainControl.died == true within 60
until @UI/DeathPrompt.alpha == 1 within 120
click @UI/DeathPrompt/ReviveVideo
until HouseAd.shown == true within 60
expect ChinaAdsScript.packNum == -1
expect @UI/HouseAd/Countdown.text == 5
seconds 2
click @UI/HouseAd/Close
frames 2
expect HouseAd.shown == false
expect MainControl.died == true
expect @UI/DeathPrompt.alpha == 1
click @UI/DeathPrompt/ReviveVideo
until HouseAd.shown == true within 60
until HouseAd.shown == false within 330
expect MainControl.died == false
expect Procedural_Manager.moveEnviro == true
until @UI/DeathPrompt.alpha == 0 within 60
