// The pictures of the clips the game draws itself: a river of three lanes seen from above, the
// frog as a green square, fingers as white dots, and what each clip teaches. Each paints one
// frame at `t`, the fraction of its clip played (eng::VideoClip::paint).
#pragma once

#include "platform/media.h"

namespace lily::content {

// The tutorial videos, one per popup (tutorialClips()).
void paintTapLanes(eng::ClipCanvas& c, float t);
void paintHighJump(eng::ClipCanvas& c, float t);
void paintWhirlpool(eng::ClipCanvas& c, float t);
void paintSwim(eng::ClipCanvas& c, float t);
void paintBubbles(eng::ClipCanvas& c, float t);
// Our own ad in the rewarded video: the frog hops from lane to lane up the river, past gems
// that sparkle.
void paintHouseAd(eng::ClipCanvas& c, float t);

}  // namespace lily::content
