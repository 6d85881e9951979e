# The river's seed on the death prompt, "play this river again", and the daily button. A run
# started with the seed kept is laid from that seed.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
set MainControl.riverSeed 424242
set MainControl.keepRiver true
set SaveAndLoad.popupMessagesPlayed[0] true
frames 10
expect MainControl.riverSeed == 424242
until Procedural_Manager.blockSeq >= 5 within 60
expect @World/Environment/Blocks/Block_1:Procedural_block.layNumber == 1
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Play
frames 1
click @UI/SkipIntro
until Procedural_Manager.moveEnviro == true within 1200
# Lane 0 holds no pad at the start: the frog falls and the crocodile snaps it up.
lane 0
until MainControl.died == true within 60
until @UI/DeathPrompt.alpha == 1 within 120
expect @UI/DeathPrompt/RiverCard/RiverSeed.text == "River 424242"
expect @UI/DeathPrompt/RiverCard/PlayAgain/Caption.text == "Play this river again"
# The same river again: the seed stays, the blocks are numbered from 1 again.
click @UI/DeathPrompt/RiverCard/PlayAgain
frames 2
expect MainControl.riverSeed == 424242
expect MainControl.dailyRiver == false
expect Procedural_Manager.moveEnviro == true
until @UI/DeathPrompt.alpha == 0 within 60
until MainControl.died == true within 3000
until @UI/DeathPrompt.alpha == 1 within 600
expect @UI/DeathPrompt/RiverCard/RiverSeed.text == "River 424242"
# Home, then the day's river: its seed is the UTC date, yyyymmdd.
click @UI/DeathPrompt/Home
until @UI/DeathPrompt.alpha == 0 within 60
frames 30
expect MainControl.riverSeed != 424242
expect @UI/Menu/Daily/Caption.text == "Daily river"
expect @UI/Menu/Daily/DayBest.text == "Today's best 0"
click @UI/Menu/Daily
frames 2
expect MainControl.dailyRiver == true
expect MainControl.riverSeed > 20000000
expect MainControl.riverSeed < 100000000
expect MainControl.dailyDate contains "-"
until Procedural_Manager.moveEnviro == true within 1200
lane 0
until MainControl.died == true within 60
until @UI/DeathPrompt.alpha == 1 within 120
expect @UI/DeathPrompt/RiverCard/RiverSeed.text contains "Daily river"
expect @UI/DeathPrompt/RiverCard/RiverSeed.text contains "day's best"
# The day of the daily run keeps its best, here the score of a frog that fell at once.
expect SaveAndLoad.dayBestDate contains "-"
expect SaveAndLoad.dayBest == 0
