/*
 * Owns the one installed audio backend, created on first use.
 */
#include "engine/audio/AudioEngine.h"

#include <utility>

#include "engine/audio/RecordingAudioBackend.h"

namespace rp {
namespace {

std::unique_ptr<AudioBackend>& installedBackend() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
  return backend;
}

}  // namespace

AudioBackend::~AudioBackend() = default;

AudioBackend& AudioEngine::shared() { return *installedBackend(); }

std::unique_ptr<AudioBackend> AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Keeps the slot filled, because shared dereferences it unchecked.
  if (!backend) backend = std::make_unique<RecordingAudioBackend>();
  // The caller now owns the old backend; references to it from shared dangle once it is destroyed.
  return std::exchange(installedBackend(), std::move(backend));
}

}  // namespace rp
