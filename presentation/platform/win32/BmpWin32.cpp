// BMP textures on Windows: the system's own loader, read back as 32-bit pixels.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "presentation/platform/Scene.h"
#include "presentation/platform/win32/PolicesWin32.h"

namespace {

// Largest picture side we accept; larger files are refused rather than allocated.
constexpr int CoteMaximal = 8192;

}  // namespace

bool ChargeTextureBmp(const std::string& chemin, TTexture& texture, std::string* erreur) {
    texture = TTexture{};
    HBITMAP b = static_cast<HBITMAP>(
        LoadImageW(nullptr, LargeUtf8(chemin).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (b == nullptr) {
        if (erreur != nullptr) *erreur = chemin + ": not a usable BMP file";
        return false;
    }
    BITMAP infos{};
    GetObjectW(b, sizeof infos, &infos);
    const int largeur = infos.bmWidth, hauteur = infos.bmHeight < 0 ? -infos.bmHeight : infos.bmHeight;
    if (largeur < 1 || hauteur < 1 || largeur > CoteMaximal || hauteur > CoteMaximal) {
        DeleteObject(b);
        if (erreur != nullptr) *erreur = chemin + ": unusable size";
        return false;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = largeur;
    bi.bmiHeader.biHeight = -hauteur;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur) * 4);
    HDC dc = GetDC(nullptr);
    const int lignes = GetDIBits(dc, b, 0, static_cast<UINT>(hauteur), bgra.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(b);
    if (lignes != hauteur) {
        if (erreur != nullptr) *erreur = chemin + ": pixels cannot be read";
        return false;
    }
    texture.Largeur = largeur;
    texture.Hauteur = hauteur;
    texture.Pixels.resize(bgra.size());
    // Bitmaps have no alpha: every pixel opaque.
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        texture.Pixels[i] = bgra[i + 2];
        texture.Pixels[i + 1] = bgra[i + 1];
        texture.Pixels[i + 2] = bgra[i];
        texture.Pixels[i + 3] = 255;
    }
    return true;
}
