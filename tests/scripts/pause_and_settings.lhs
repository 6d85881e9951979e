# The settings page from the menu, a run paused and resumed, and the pause screen's settings.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
frames 2
expect @UI/Settings.alpha == 0
# A first start: the welcome card is closed first, as a player closes it.
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
click @UI/Menu/Settings
frames 40
expect @UI/Settings.alpha == 1
click @UI/Settings/Card/SoundTab/Haptics
frames 2
expect SaveAndLoad.savedUserPrefs[3] == true
click @UI/Settings/Card/SoundTab/Haptics
frames 2
expect SaveAndLoad.savedUserPrefs[3] == false
click @UI/Settings/Card/Exit
frames 40
expect @UI/Settings.alpha == 0
click @UI/Menu/Play
until @UI/SkipIntro.active == true within 300
click @UI/SkipIntro
until @UI/Popup.active == true within 1200
click @UI/Popup/Card/Continue
until Procedural_Manager.moveEnviro == true within 600
# The countdown's four ticks, and the haptics switch back on gave one more.
expect Engine.hapticPulses == 5
frames 30
click @UI/HUD/PauseButton
frames 1
expect PauseMenu.isPaused == true
expect Engine.timeScale == 0
expect @UI/HUD/PauseButton.active == false
frames 60
expect Procedural_Manager.moveEnviro == true
click @UI/Pause/Panel/Card/Settings
frames 40
expect @UI/Settings.alpha == 1
click @UI/Settings/Card/Exit
frames 40
click @UI/Pause/Panel/Card/Resume
frames 1
expect PauseMenu.isPaused == false
expect Engine.timeScale == 1
# Losing focus pauses the same way; coming back leaves the panel up.
pause
resume
expect PauseMenu.isPaused == true
click @UI/Pause/Panel/Card/Home
frames 60
expect Procedural_Manager.moveEnviro == false
expect @UI/Menu.active == true
