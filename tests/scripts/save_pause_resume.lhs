# The application's pause and resume each make a full save; the label watch copies the totals
# within a frame; the privacy page's acceptance sets the privacy flag for good. The data folder
# may hold an earlier run's store, so nothing here depends on this being a first run.
frames 1
expect SaveAndLoad.fullSaves == 0
set @UI/HUD/Gems.text 321
set @UI/HUD/Flies.text 654
frames 1
expect SaveAndLoad.gemsTextUpdated == 321
expect @UI/Selector_Frogs/Totals/Gems.text == 321
expect @UI/DeathPrompt/GemsTotal.text == 321
expect @UI/Store/FlyPage/Flies.text == 654
expect @UI/Selector_Frogs/Totals/Flies.text == 654
pause
expect SaveAndLoad.fullSavesCommitted == 1
resume
expect SaveAndLoad.fullSavesCommitted == 2
click @UI/Settings/Card/OtherTab/Privacy
frames 1
expect @UI/PrivacyPage.active == true
click @UI/PrivacyPage/Card/Accept
frames 1
expect SaveAndLoad.enc_has_loaded != ""
expect @UI/PrivacyPage.active == false
