# Without a reachable time source the gem page shows every pack locked and the no-internet
# badge; the death prompt's video revive brings the frog back once the video has played to its
# end, and a video closed early brings nothing.
set SaveAndLoad.popupMessagesPlayed[0] true
frames 10
expect GemsTimeScript.checksFailed == 1
click @UI/Menu/Store
frames 2
expect @UI/GemPage.active == true
expect @UI/GemPage/NoInternet.active == true
expect @UI/GemPage/GemPacks/Pack1.interactable == false
expect @UI/GemPage/GemPacks/Pack4/Lock.active == true
click @UI/GemPage/Close
frames 2
expect @UI/GemPage.active == false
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
