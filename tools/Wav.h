#pragma once
// Mono 16-bit PCM wave files.
#include <cstdint>
#include <vector>

inline constexpr int FrequenceEchantillonnage = 22050;

// Samples in -1..1 (clipped), written as a RIFF/WAVE file with one "fmt " and one "data" chunk.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& echantillons);
