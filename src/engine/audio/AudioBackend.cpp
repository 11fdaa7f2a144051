/*
 * Simulates playback with a countdown per voice. Start stores the clip's length divided by pitch,
 * Advance subtracts the elapsed time and drops finished voices, and IsPlaying just asks whether
 * the voice is still in the map.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::Start(const AudioClip& clip, float gain, float pitch, bool loop) {
    if (!clip || pitch <= 0.0f) return 0;
    // Ids start at 1, leaving 0 to mean failure.
    const VoiceId id = ++_next;
    _voices[id] = {clip.Length() / pitch, loop, gain};
    return id;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.gain = gain;
}

void NullAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    return _voices.contains(voice);
}

void NullAudioBackend::Advance(double unscaledSeconds) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        if (!v.loop) v.remaining -= unscaledSeconds;
        // The small tolerance ends a voice despite rounding left over from many subtractions.
        if (!v.loop && v.remaining <= 1e-9)
            it = _voices.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
