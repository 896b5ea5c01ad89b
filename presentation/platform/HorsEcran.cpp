// The off-screen picture and its scaling to a window (one textured rectangle).
#include "presentation/platform/HorsEcran.h"

#include <algorithm>

#include "presentation/platform/Surface.h"

namespace {

// The colour texture's filter (bound), set only when it changes.
void ChoisitFiltre(TImageHorsEcran& i, GLint filtre) {
    if (i.Filtre == filtre) return;
    i.Filtre = filtre;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtre);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtre);
}

}  // namespace

int TailleHorsEcranMax() {
    GLint tampon = 0, vue[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &tampon);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, vue);
    return std::min({tampon, vue[0], vue[1]});
}

void LibereHorsEcran(TImageHorsEcran& i) {
    if (i.Tampon != 0) glDeleteFramebuffers(1, &i.Tampon);
    if (i.Couleur != 0) glDeleteTextures(1, &i.Couleur);
    if (i.Profondeur != 0) glDeleteRenderbuffers(1, &i.Profondeur);
    i = TImageHorsEcran{};
}

bool LieHorsEcran(TImageHorsEcran& i, int largeur, int hauteur) {
    if (i.Tampon != 0 && i.Largeur == largeur && i.Hauteur == hauteur) {
        glBindFramebuffer(GL_FRAMEBUFFER, i.Tampon);
        return true;
    }
    LibereHorsEcran(i);
    if (largeur <= 0 || hauteur <= 0 || largeur > TailleHorsEcranMax() || hauteur > TailleHorsEcranMax()) return false;
    glGenTextures(1, &i.Couleur);
    glBindTexture(GL_TEXTURE_2D, i.Couleur);
    // Blue-green-red order, as the window's: an unsized format lets the driver take the
    // order of the pixels given, and llvmpipe's fast path for plain texture copies
    // reads that order only (about 4 ms less for 1440 x 1080 pixels).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, largeur, hauteur, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    ChoisitFiltre(i, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &i.Profondeur);
    glBindRenderbuffer(GL_RENDERBUFFER, i.Profondeur);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, largeur, hauteur);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &i.Tampon);
    glBindFramebuffer(GL_FRAMEBUFFER, i.Tampon);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, i.Couleur, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, i.Profondeur);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        LibereHorsEcran(i);
        return false;
    }
    i.Largeur = largeur;
    i.Hauteur = hauteur;
    return true;
}

void ComposeHorsEcran(TImageHorsEcran& i, int largeur, int hauteur, GLuint programme, GLuint rectangle) {
    const TCadre c = CadreImage(i.Largeur, i.Hauteur, largeur, hauteur);
    // GL counts rows from the bottom.
    const int bas = hauteur - c.Y - c.Hauteur;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    auto efface = [](int x, int y, int l, int h) {
        if (l <= 0 || h <= 0) return;
        glScissor(x, y, l, h);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    efface(0, 0, c.X, hauteur);                                       // left bar
    efface(c.X + c.Largeur, 0, largeur - c.X - c.Largeur, hauteur);  // right bar
    efface(c.X, 0, c.Largeur, bas);                                   // bottom bar
    efface(c.X, bas + c.Hauteur, c.Largeur, c.Y);                     // top bar
    glDisable(GL_SCISSOR_TEST);
    glViewport(c.X, bas, c.Largeur, c.Hauteur);
    glUseProgram(programme);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, i.Couleur);
    ChoisitFiltre(i, c.Largeur == i.Largeur && c.Hauteur == i.Hauteur ? GL_NEAREST : GL_LINEAR);
    glBindVertexArray(rectangle);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glViewport(0, 0, largeur, hauteur);
}
