# On a first start the welcome card lies over the menu: a press on play is taken by its backdrop
# and starts nothing. Closed at its button, the menu under it takes presses again.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
frames 30
expect @UI/SavedProgress/WelcomePage.active == true
click @UI/Menu/Play
frames 2
expect @UI/SkipIntro.active == false
expect @UI/Menu.active == true
click @UI/SavedProgress/WelcomePage/Card/Close
frames 1
expect @UI/SavedProgress/WelcomePage.active == false
click @UI/Menu/Play
frames 1
expect @UI/SkipIntro.active == true
