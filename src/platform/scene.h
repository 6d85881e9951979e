// A scene: the objects it owns, the per-type component lists the frame walks, and the
// scheduler of delayed calls and timed routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_bindings.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace eng {

class Engine;
class Animator;
class Timeline;
class ParticleSystem;
class AudioSource;
class VideoPlayer;
class Button;
class Toggle;
class Slider;

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }

    // Building. Objects are created under `parent` (nullptr: a root).
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // Called by the scene builder when every object and reference is in place: behaviours on
    // active objects wake (awake, then onEnable); the others wake on their first activation.
    void finishBuild();
    bool built() const { return built_; }

    // The keys and pad buttons of this scene, given by its builder (the table outlives the
    // scene). Their buttons are found when the build finishes (at once if it has): a binding
    // to an object that is missing is an error then.
    void setInputBindings(std::span<const InputBinding> table);
    const InputBindings& inputBindings() const { return bindings_; }
    InputBindings& inputBindings() { return bindings_; }

    const std::vector<GameObject*>& roots() const { return roots_; }
    // "@Root/Child" style lookup without the '@'.
    GameObject* find(std::string_view path) const;
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    // The first behaviour whose typeName() is `type` (the driver's "Class.field").
    Component* findComponentByType(std::string_view type) const;
    const std::vector<std::unique_ptr<Component>>& allComponents() const { return components_; }

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (includeInactive || t->gameObject()->activeInHierarchy())
                    return t;
            }
        }
        return nullptr;
    }

    // The frame, in the engine contract's order (steps 3 to 7; the engine does 1, 2 and 8).
    void startPending();                                 // 3
    void physicsStep(float dt);                          // 4
    void updateBehaviours();                             // 5
    void runScheduled(double now, std::uint64_t frame);  // 6
    void advanceMedia(float dt, float unscaledDt);       // 7

    PhysicsWorld& physics() { return physics_; }
    std::vector<GameObject*>& rootList() { return roots_; }
    const std::vector<Animator*>& animators() const { return animators_; }
    const std::vector<Timeline*>& timelines() const { return timelines_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<AudioSource*>& audioSources() const { return audio_; }
    const std::vector<Button*>& buttons() const { return buttons_; }
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    // --- scheduler (used through Behaviour)
    void scheduleCall(Behaviour* b, int call, double due);
    void cancelCalls(const Behaviour* b, int call);  // call < 0: all of b's
    bool hasCall(const Behaviour* b, int call) const;
    void startRoutine(Behaviour* b, int routine, std::uint64_t frame);  // from its factory
    void startRoutine(Behaviour* b, int routine, Routine body, std::uint64_t frame);
    void stopRoutines(const Behaviour* b, int routine);  // routine < 0: all of b's
    bool hasRoutine(const Behaviour* b, int routine) const;
    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t liveRoutines() const;

    // Called by GameObject::add.
    void track(Component* c);
    std::unique_ptr<Component>& own(std::unique_ptr<Component> c);

  private:
    struct PendingCall {
        Behaviour* behaviour;
        int call;
        double due;
        std::uint64_t seq;
    };
    struct RoutineSlot {
        Behaviour* behaviour;
        int routine;
        Routine::Handle handle;
        double resumeAt;
        std::uint64_t lastFrame;
        bool alive;
        bool running;
    };
    void resumeSlot(RoutineSlot& slot, double now, std::uint64_t frame);
    void destroySlot(RoutineSlot& slot);

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Animator*> animators_;
    std::vector<Timeline*> timelines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<AudioSource*> audio_;
    std::vector<VideoPlayer*> videos_;
    std::vector<Button*> buttons_;
    std::vector<Toggle*> toggles_;
    PhysicsWorld physics_;
    InputBindings bindings_;

    std::vector<PendingCall> calls_;
    std::uint64_t callSeq_ = 0;
    std::vector<RoutineSlot> routines_;
    bool built_ = false;
    std::uint32_t nextId_ = 1;
};

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    scene_->own(std::move(owned));
    attach(raw);
    scene_->track(raw);
    return *raw;
}

}  // namespace eng
