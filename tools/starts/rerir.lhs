# A player about to buy Rerir, who will have caught his ten thousand flies: Davo is owned and the
# flies pay for Rerir, so the autopilot's shopping buys him at the frog screen and plays him, with
# his free revive on the death prompt.
set SaveAndLoad.frogsObtained[1] true
set SaveAndLoad.achievementsSaved[7] true
set @UI/HUD/Flies.text 3000
