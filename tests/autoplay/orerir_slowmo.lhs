# O'Rerir wearing all three of his accessories: the autopilot slows the world when the camera
# comes close or the river runs fast, and plays on.
set SaveAndLoad.frogNum 3
set MainControl.slowmoActive true
