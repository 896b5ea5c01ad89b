#pragma once
// The program's icon: a ball on a rounded square of mown grass, drawn at each size
// Windows asks for, and written as one .ico file.
#include <cstdint>
#include <vector>

// The sizes in the file, smallest first.
inline constexpr int TaillesIcone[] = {16, 20, 24, 32, 40, 48, 64, 256};

// One picture of the icon: RGBA, 8 bits a component, not premultiplied, top row first.
struct TImageIcone {
    int Taille = 0;
    std::vector<std::uint8_t> Rgba;
};
TImageIcone DessineIcone(int taille);

// The .ico file: every size as a 32-bit DIB with its AND mask, 256 as PNG (as Windows
// Vista and later read it). Empty when the PNG cannot be encoded.
std::vector<std::uint8_t> FichierIcone();
