# A player with savings: flies and gems enough for a few revives and a fly offer at the store.
set @UI/HUD/Flies.text 600
set @UI/HUD/Gems.text 120
