// Scene objects, components and behaviours: the hierarchy the whole game is built from.
//
// The scene owns every object and component; pointers between them are plain and live as long
// as the scene. Nothing is created or destroyed while a run is played.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace eng {

class Scene;
class Engine;
class GameObject;
class Collider;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Scene& scene() const;
    Engine& engine() const;

    // The class name used by the automation driver ("MainControl").
    virtual const char* typeName() const = 0;
    // Lists this component's fields for the automation driver.
    virtual void describe(FieldTable&) {}
    // Called for components other than behaviours when their object becomes active in the
    // hierarchy, and at the build for objects active then (sounds, particles and timelines
    // that play on awake start here).
    virtual void onActivated() {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

// A behaviour: game logic with the engine's callbacks, delayed calls and timed routines by name.
class Behaviour : public Component {
  public:
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;  // defined below GameObject

    // Delayed calls by name, in scaled seconds.
    void invoke(std::string_view name, float delay);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();  // every pending call of this behaviour
    bool isInvoking(std::string_view name) const;

    // Timed routines by name. The body runs at once until its first wait.
    void startRoutine(std::string_view name);
    // Starts the routine registered as `name` with a body the caller made from its arguments,
    // so they live in the routine's own state for as long as it runs:
    // startRoutine("FadeInSound", FadeInRoutine(source, 0.5f, false)). Take the arguments by
    // value: the body outlives the call that made it.
    void startRoutine(std::string_view name, Routine body);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Runs a registered operation by name now (animation events and timeline signals use
    // this). Returns false, after logging, when this behaviour has no such operation.
    bool call(std::string_view name);
    bool hasCall(std::string_view name) const { return findCall(name) >= 0; }

    int findCall(std::string_view name) const;
    int findRoutine(std::string_view name) const;
    const std::function<void()>& callAt(int i) const {
        return calls_[static_cast<std::size_t>(i)].fn;
    }
    std::string_view callName(int i) const { return calls_[static_cast<std::size_t>(i)].name; }
    std::string_view routineName(int i) const {
        return routines_[static_cast<std::size_t>(i)].name;
    }

  protected:
    // Registration happens in constructors: the names are the design's string literals.
    void registerCall(std::string_view name, std::function<void()> fn);
    void registerRoutine(std::string_view name, std::function<Routine()> factory);
    // A routine that needs arguments: it starts only with a body (startRoutine(name, body)).
    void registerRoutine(std::string_view name);

  private:
    friend class GameObject;
    friend class Scene;
    struct NamedCall {
        std::string_view name;
        std::function<void()> fn;
    };
    struct NamedRoutine {
        std::string_view name;
        std::function<Routine()> factory;
    };
    // awake once; onEnable and onDisable strictly in pairs, onEnable only while enabled on an
    // active object (an awake may hide objects that have not woken yet, or its own).
    // The index of the routine `name` when it may start now, else -1 (said in the log).
    int routineToStart(std::string_view name) const;
    void wake();
    void notifyEnable();
    void notifyDisable();

    std::vector<NamedCall> calls_;
    std::vector<NamedRoutine> routines_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;  // onEnable delivered and not yet matched by onDisable
    bool started_ = false;
};

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    std::string path() const;  // "Root/Child/Grandchild"

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every activation and re-parenting, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    std::size_t childCount() const { return children_.size(); }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorld = true);
    // "a/b/c" below this object; nullptr when absent.
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject* ancestor) const;

    // --- transform
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        transformChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        transformChanged();
    }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(fromEulerDegrees(e)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        transformChanged();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(Vec3 e) { setRotation(fromEulerDegrees(e)); }
    Vec3 lossyScale() const;
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    Mat4 localMatrix() const;
    const Mat4& localToWorld() const;
    // The inverse of the world matrix, cached beside it: placing a child in world space
    // (setPosition) goes through its parent's.
    const Mat4& worldToLocal() const;
    // Grows each time the world matrix is worked out anew, so a cache of something derived
    // from it (a collider's world bounds) knows when to follow.
    std::uint64_t worldVersion() const {
        localToWorld();
        return worldVersion_;
    }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    // --- components
    template <class T, class... Args>
    T& add(Args&&... args);

    template <class T>
    T* getComponent() const {
        for (Component* c : components_) {
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->getComponent<T>())
                return t;
        }
        return nullptr;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = getComponent<T>())
            return t;
        for (GameObject* c : children_) {
            if (T* t = c->getComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (Component* c : components_) {
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        }
        for (GameObject* c : children_) c->getComponentsInChildren(out, includeInactive);
    }
    const std::vector<Component*>& components() const { return components_; }

    // Runs the named operation on every behaviour of this object that has it; logs when none has.
    void sendMessage(std::string_view name);

    std::uint32_t id() const { return id_; }

  private:
    friend class Scene;
    void attach(Component* c);
    void propagateActivation(bool becameActive);
    // Works out activeInHierarchy again for this object and everything under it.
    void refreshActiveInHierarchy();
    // Marks this object's cached world pose, and every descendant's, as out of date.
    void transformChanged();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Component*> components_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // The world pose is cached per object. A local write marks the object and everything under
    // it stale; a read works out what is stale, parents first. Whenever an object is stale, so
    // is everything under it (a read cleans the parents before the child), so marking stops at
    // the first child already marked and a run of writes costs no more than one.
    enum : std::uint8_t {
        kWorldStale = 1,     // worldCache_
        kInverseStale = 2,   // inverseCache_
        kRotationStale = 4,  // rotationCache_
        kAllStale = kWorldStale | kInverseStale | kRotationStale,
    };
    mutable std::uint8_t stale_ = kAllStale;
    mutable Mat4 worldCache_{1.0f};
    mutable Mat4 inverseCache_{1.0f};
    mutable Quat rotationCache_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t worldVersion_ = 0;
    std::uint32_t id_ = 0;
};

inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

}  // namespace eng
