# Rerir wearing all three of his accessories: the autopilot hides him under water and off a
# crocodile's pad, and plays on.
set SaveAndLoad.frogNum 2
set MainControl.camoflaugeActive true
