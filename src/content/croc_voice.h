// A crocodile's voice in the scene: its animation events call "PlayCrocSound" (its call, chosen
// by the name of the source's object) and "PlayCrocGrumble" on this behaviour, which hands them
// to the run controller with the crocodile's own audio source.
#pragma once

#include "platform/media.h"
#include "platform/object.h"

namespace lily {
class MainControl;
}

namespace lily::content {

class CrocVoice : public eng::Behaviour {
  public:
    CrocVoice();
    const char* typeName() const override { return "CrocVoice"; }
    void describe(eng::FieldTable& t) override;

    MainControl* mainControl = nullptr;
    eng::AudioSource* voice = nullptr;
};

}  // namespace lily::content
