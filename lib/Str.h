#pragma once
// Text helpers: fields of separated lists, such as the strategies' position
// tables ("0020,0200,-070") and the "|"-separated lists of names.
#include <cstdint>
#include <string>
#include <string_view>

// The n-th field (from 1) between separators; empty when n is 0 or there are fewer than n fields.
std::string StrMotN(std::string_view texte, char separateur, int n);

// The n-th field read as a number; a field that is not one is a fatal error.
double StrMotNReel(std::string_view texte, char separateur, int n);

// StrMotNReel rounded to the nearest whole number, halves to even; outside 32 bits is a fatal error.
std::int32_t StrMotNEntier(std::string_view texte, char separateur, int n);
