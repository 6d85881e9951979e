# A frog that never hops is caught: death camera, river stopped, lane controls hidden; the
# chasing crocodile backs off, closes in and eats the frog; the death prompt opens once.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
frames 30
expect Procedural_Manager.moveEnviro == false
set Procedural_Manager.moveEnviro true
until MainControl.deathCall == true within 600
expect Procedural_Manager.moveEnviro == false
expect @UI/Controls.active == false
expect MainControl.isMoving == false
until MainControl.restarted == true within 600
expect MainControl.deathCall == false
expect VurazAttack.speed == -3
frames 1
expect VurazAttack.speed == -2.5
frames 5
expect VurazAttack.speed == 0
until MainControl.died == true within 600
expect @World/Environment/Blocks/Block_0/Lily_A/Daz.active == false
expect @World/Environment/FrogDeathFX.active == true
seconds 0.3
expect @UI/DeathPrompt.alpha > 0
seconds 1
expect @UI/DeathPrompt.alpha == 1
expect Procedural_Manager.moveEnviro == false
