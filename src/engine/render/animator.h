#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/render/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

// Plays small clips on its object and the object's descendants, driven by named triggers.
// The state machine: a default clip (it may loop, or be absent: then nothing is animated while
// idle), and triggers that start their clip from any state. A clip that does not loop holds its
// end values and then hands back to the default. Clips run on scaled time times Speed, evaluated
// once per frame after LateUpdate.
//
// Triggers set during a frame are taken up at that frame's evaluation: the last one set that has
// a clip wins, and starts it from the beginning (again, when it is already playing). A trigger
// sent while the animator is disabled or its object inactive is dropped; re-enabling restarts
// the default state.
class Animator : public Component {
public:
    using ClipRef = std::shared_ptr<const AnimationClip>;

    // The identifier of a trigger name (stable across runs).
    static int StringToHash(std::string_view name);

    explicit Animator(ClipRef defaultClip = nullptr) : defaultClip_(std::move(defaultClip)) {}

    void SetDefaultClip(ClipRef clip);
    void AddTransition(std::string_view trigger, ClipRef clip);
    bool HasTrigger(int id) const { return FindTransition(id) != nullptr; }

    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);

    float Speed() const { return speed_; }
    void SetSpeed(float speed);  // negative values are misuse

    // The clip of the current state (nullptr in a default state without a clip).
    const AnimationClip* CurrentClip() const { return clip_.get(); }
    bool IsInDefaultState() const { return inDefault_; }
    // Seconds into the current clip.
    float StateTime() const { return time_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    struct Transition {
        int trigger;
        std::string name;
        ClipRef clip;
    };
    struct Binding {
        Ref<GameObject> target;
        const AnimationTrack* track;
    };

    const Transition* FindTransition(int id) const;
    void Advance(float deltaTime);
    void Enter(ClipRef clip, bool isDefault);
    void Apply(float time);

    ClipRef defaultClip_;
    std::vector<Transition> transitions_;
    std::vector<int> pendingTriggers_;
    float speed_ = 1.0f;

    ClipRef clip_;
    bool inDefault_ = true;
    bool finished_ = false;  // a default clip that does not loop has played out
    bool restart_ = true;    // enter the default state at the next evaluation
    float time_ = 0.0f;
    std::vector<Binding> bindings_;
};

}  // namespace engine
