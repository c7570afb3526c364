#pragma once
#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace engine {

// What a particle effect emits; the renderer draws particles from it and from the system's time.
// Particles leave the object's position along its local +z, spread inside a cone.
struct ParticleSettings {
    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;     // plays whenever the object becomes active
    float startLifetime = 1.0f;  // seconds a particle lives
    float startSpeed = 2.0f;     // units per second
    float startSize = 0.2f;
    Color startColor = Color::White();
    float rateOverTime = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once when a cycle starts
    float coneAngle = 25.0f;     // degrees from the axis
};

// A particle effect. Headless runs keep only its clock: a system that does not loop plays for
// its duration and then until its last particles have died (duration + lifetime of scaled time);
// a looping one plays until stopped.
class ParticleSystem : public Component {
public:
    explicit ParticleSystem(ParticleSettings settings = {}) : settings_(settings) {}

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    float Duration() const { return settings_.duration; }

    // Starts a new cycle; does nothing while already playing.
    void Play();
    // Stops emitting and clears the particles.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Emitting particles (playing, and within the cycle for a system that does not loop).
    bool IsEmitting() const;
    // Scaled seconds since Play (within the cycle for a looping system).
    float Time() const { return time_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    void Advance(float deltaTime);

    ParticleSettings settings_;
    bool playing_ = false;
    float time_ = 0.0f;
};

}  // namespace engine
