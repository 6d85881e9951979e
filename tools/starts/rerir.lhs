# Rerir, who has caught his ten thousand flies: his free revive is on the death prompt.
set SaveAndLoad.frogNum 2
set SaveAndLoad.frogsObtained[2] true
set SaveAndLoad.achievementsSaved[7] true
set @UI/DeathPrompt/ReviveRerir.active true
