# Recycled blocks land 5 units beyond the front block, in order.
# A first start: the privacy page is accepted first, and the menu comes back.
seconds 1
click @UI/PrivacyPage/Card/Accept
seconds 1
frames 30
expect Procedural_Manager.blockPos.z == 57.5
set MainControl.frogCamDist -1000000
set Procedural_Manager.moveEnviro true
until Procedural_Manager.blockPos.z == 62.5 within 900
expect @World/Environment/Blocks/Block_0.localPosition.z == 62.5
expect Procedural_block.generateLilly == true
until Procedural_Manager.blockPos.z == 67.5 within 900
expect @World/Environment/Blocks/Block_1.localPosition.z == 67.5
until Procedural_Manager.blockPos.z == 72.5 within 900
expect @World/Environment/Blocks/Block_2.localPosition.z == 72.5
expect @World/Environment/Blocks/Block_3.localPosition.z == 17.5
