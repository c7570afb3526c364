/*
 * Runs the trigger-driven state machine and writes the sampled values to the animated objects.
 * Setting a trigger only queues it; Advance takes up a pending restart, then a trigger, moves the
 * clock and calls Apply. Enter resolves a clip's paths to objects once, so that Apply just walks
 * the bindings. These point into the tracks of clip_, so that clip has to stay alive while they
 * are in use.
 */
#include "engine/render/animator.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/render/render_world.h"
#include "engine/scene/engine.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetDefaultClip(ClipRef clip) {
    defaultClip_ = std::move(clip);
    // A triggered clip plays on; the new default is entered when it ends.
    if (inDefault_) restart_ = true;
}

void Animator::AddTransition(std::string_view trigger, ClipRef clip) {
    if (!clip) throw std::invalid_argument("engine: an animator trigger needs a clip");
    transitions_.push_back({StringToHash(trigger), std::string(trigger), std::move(clip)});
}

const Animator::Transition* Animator::FindTransition(int id) const {
    // With two transitions for one trigger, the one added first is found.
    for (const Transition& transition : transitions_)
        if (transition.trigger == id) return &transition;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    int id = StringToHash(name);
    if (!FindTransition(id)) {
        Log::Warning("Animator on '" + Name() + "' has no trigger \"" + std::string(name) + "\"");
        return;
    }
    SetTrigger(id);
}

void Animator::SetTrigger(int id) {
    if (!IsActiveAndEnabled()) return;
    if (!FindTransition(id)) {
        Log::Warning("Animator on '" + Name() + "' has no trigger with identifier " + std::to_string(id));
        return;
    }
    pendingTriggers_.push_back(id);
}

void Animator::ResetTrigger(int id) { std::erase(pendingTriggers_, id); }

void Animator::SetSpeed(float speed) {
    // Written as a negation so that NaN is refused too.
    if (!(speed >= 0.0f)) throw std::invalid_argument("engine: an animator's speed cannot be negative");
    speed_ = speed;
}

void Animator::OnEnable() { GetGameObject().Owner().Rendering().Add(*this); }

void Animator::OnDisable() {
    // The state is dropped at the next evaluation: this may run from inside Apply (a clip that
    // switches off its own object), which still walks the bindings.
    pendingTriggers_.clear();
    restart_ = true;
    GetGameObject().Owner().Rendering().Remove(*this);
}

void Animator::Enter(ClipRef clip, bool isDefault) {
    clip_ = std::move(clip);
    inDefault_ = isDefault;
    finished_ = false;
    time_ = 0.0f;
    bindings_.clear();
    if (!clip_) return;
    for (const AnimationTrack& track : clip_->tracks) {
        // Paths are looked up only here, so an object added later is not animated until the clip
        // is entered again.
        Transform* target = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
        if (!target) {
            Log::Warning("Animator on '" + Name() + "': clip \"" + clip_->name + "\" animates \"" + track.path +
                         "\", which does not exist");
            continue;
        }
        bindings_.push_back({&target->GetGameObject(), &track});
    }
}

void Animator::Advance(float deltaTime) {
    if (restart_) {
        restart_ = false;
        Enter(defaultClip_, true);
    }
    if (!pendingTriggers_.empty()) {
        // This comes after the restart, so a trigger set right after enabling replaces the default
        // before that writes anything. SetTrigger queues only identifiers with a transition, so
        // looking at the last one is enough.
        const Transition* chosen = FindTransition(pendingTriggers_.back());
        pendingTriggers_.clear();
        if (chosen) Enter(chosen->clip, false);
    }
    if (!clip_ || finished_) return;
    time_ += deltaTime * speed_;
    if (clip_->loop && clip_->duration > 0.0f) {
        // The remainder keeps the overshoot: with a duration of 0.6, a time of 0.5 plus a step of
        // 0.2 becomes 0.1, not 0.
        time_ = std::fmod(time_, clip_->duration);
    } else if (time_ >= clip_->duration) {
        // Clamping applies the exact end values, however long the frame was.
        time_ = clip_->duration;
        ClipRef ended = clip_;  // keeps the tracks alive while they are applied
        Apply(time_);
        // A default clip stays at its end and writes no more. A triggered one gives way at once,
        // though the default first writes at the next Advance. If Apply switched this animator
        // off, restart_ is set and the default is entered through it instead.
        if (inDefault_) finished_ = true;
        else if (!restart_) Enter(defaultClip_, true);
        return;
    }
    Apply(time_);
}

void Animator::Apply(float time) {
    for (const Binding& binding : bindings_) {
        GameObject* target = binding.target.Get();
        if (!target) continue;
        glm::vec3 value = binding.track->Evaluate(time);
        Transform& transform = target->GetTransform();
        switch (binding.track->property) {
            case AnimatedProperty::LocalPosition: transform.SetLocalPosition(value); break;
            case AnimatedProperty::LocalRotation: transform.SetLocalEulerAngles(value); break;
            case AnimatedProperty::LocalScale: transform.SetLocalScale(value); break;
            case AnimatedProperty::Active:
                target->SetActive(value.x != 0.0f);
                // Switching an object may switch this animator off; then it stops writing.
                if (!IsActiveAndEnabled()) return;
                break;
        }
    }
}

}  // namespace engine
