# With speed 0.5 and speedUpTo 5 the speed reaches 5 after 45 s of moving.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
frames 30
# Keep the death check out of a long run: the camera may never catch the frog.
set MainControl.frogCamDist -1000000
set Procedural_Manager.speed 0.5
set Procedural_Manager.speedUpTo 5
set Procedural_Manager.moveEnviro true
seconds 44.9
expect Procedural_Manager.speed < 5
seconds 0.2
expect Procedural_Manager.speed >= 4.9999
expect Procedural_Manager.speed <= 5.0018
