// What the window draws of "Main_Scene": the content's models in the engine's model registry,
// and a mesh renderer on every object that shows one.
#pragma once

#include "content/models.h"
#include "platform/scene.h"

namespace lily::content {

// Registers every model once per process; returns the registry id of a model.
int registeredModel(ModelId id);

// Gives every object of the scene that shows a model its mesh renderer, by the object's name.
void attachRenderers(eng::Scene& scene);

}  // namespace lily::content
