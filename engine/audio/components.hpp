#pragma once
// Registers the audio components.
namespace eng {
void register_audio_components();
}
