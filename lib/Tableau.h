#pragma once
// A fixed array indexed from 1, as the match's tables are numbered
// (team 1..2, element 1..6, player 1..12, slot 1..100).
#include <cassert>
#include <cstddef>

template <class T, int N>
struct TTableau {
    T Elements[N];

    constexpr T& operator[](int i) {
        assert(i >= 1 && i <= N);
        return Elements[i - 1];
    }
    constexpr const T& operator[](int i) const {
        assert(i >= 1 && i <= N);
        return Elements[i - 1];
    }
    static constexpr int Taille() { return N; }
    constexpr T* begin() { return Elements; }
    constexpr T* end() { return Elements + N; }
    constexpr const T* begin() const { return Elements; }
    constexpr const T* end() const { return Elements + N; }
    friend constexpr bool operator==(const TTableau&, const TTableau&) = default;
};
