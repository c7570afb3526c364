/*
 * Keeps the clock of a particle effect: enabling may start it, Advance moves it on, and stopping
 * or disabling rewinds it to zero.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/render/render_world.h"
#include "engine/scene/engine.h"

namespace engine {

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
    time_ = 0.0f;
}

bool ParticleSystem::IsEmitting() const { return playing_ && (settings_.loop || time_ < settings_.duration); }

void ParticleSystem::Advance(float deltaTime) {
    if (!playing_) return;
    time_ += deltaTime;
    if (settings_.loop) {
        // With a duration of 2, a time of 2.5 wraps to 0.5; a duration of 0 is left out because
        // fmod would give NaN.
        if (settings_.duration > 0.0f) time_ = std::fmod(time_, settings_.duration);
    } else if (time_ >= settings_.duration + settings_.startLifetime) {
        // With duration 1 and lifetime 1 this comes at time 2, when a particle emitted at the very
        // end has died.
        Stop();
    }
}

void ParticleSystem::OnEnable() {
    GetGameObject().Owner().Rendering().Add(*this);
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    GetGameObject().Owner().Rendering().Remove(*this);
}

}  // namespace engine
