# With the chasing crocodile's object inactive the death camera never hands over.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
frames 30
set @CameraRig/Vuraz.active false
set Procedural_Manager.moveEnviro true
until MainControl.deathCall == true within 600
seconds 10
expect MainControl.restarted == false
expect MainControl.died == false
expect MainControl.deathCall == true
expect @UI/DeathPrompt.alpha == 0
