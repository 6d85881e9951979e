# Davo wearing all three of his accessories: the autopilot flies the jetpack when the camera
# comes close, and plays on.
set SaveAndLoad.frogNum 1
set MainControl.jetPackActive true
