// The scene built once from the data files, and the line-up picture.
#include "presentation/Presentation.h"

namespace {

// The short message in its box; the cause beside it, for whoever mends the file.
void Signale(TPresentation& p, const std::string& texte, const std::string& cause) {
    if (p.Appels.Cause != nullptr) p.Appels.Cause(p.Appels.Contexte, texte, cause);
    if (p.Appels.Message != nullptr) p.Appels.Message(p.Appels.Contexte, texte);
}

// Loads a model; a failure shows its message and leaves the builder empty.
void ChargeModele(TPresentation& p, TMaillage* m, const char* fichier, const char* message) {
    if (p.Abandon) return;
    std::string cause;
    if (!m->Load(p.Images + fichier, &cause)) Signale(p, message, cause);
}

const TTexture* ChargeTexture(TPresentation& p, const std::string& fichier, const char* message) {
    if (p.Abandon) return nullptr;
    std::string cause;
    const TTexture* t = p.Surface->Scene.ChargeTexture(p.Images + fichier, &cause);
    if (t == nullptr) Signale(p, message, cause);
    return t;
}

constexpr float Blanc = 255;  // colours are passed as the 0..255 values; above 1 clamps to white

struct TLigne {
    float Echelle[3];
    float Position[3];
};
constexpr TLigne Lignes[7] = {
    {{2, 1, 480}, {0, 0.01f, 1}},      {{2, 1, 200}, {-290, 0.01f, 0}},   {{2, 1, 200}, {290, 0.01f, 0}},
    {{30, 1, 2}, {-305, 0.01f, 100}},  {{30, 1, 2}, {-305, 0.01f, -98}},  {{30, 1, 2}, {305, 0.01f, 100}},
    {{30, 1, 2}, {305, 0.01f, -98}},
};

void Attend(TPresentation& p, TMoteur& moteur, int ms) {
    if (p.Appels.Attendre != nullptr) p.Appels.Attendre(p.Appels.Contexte, moteur, ms);
}

}  // namespace

void ConstruitScene(TPresentation& p) {
    TScene& sc = p.Surface->Scene;
    VideScene(*p.Surface);
    // 1. Builders, then frames (all children of the scene frame).
    p.MeshTerrain = sc.CreeMaillage();
    p.MeshBalle = sc.CreeMaillage();
    p.MeshBut1 = sc.CreeMaillage();
    p.MeshBut2 = sc.CreeMaillage();
    p.MeshTribune = sc.CreeMaillage();
    for (int i = 1; i <= 6; ++i) {
        p.MeshJoueurs1[i] = sc.CreeMaillage();
        p.MeshJoueurs2[i] = sc.CreeMaillage();
    }
    for (int i = 1; i <= 7; ++i) p.MeshLignes[i] = sc.CreeMaillage();
    p.MeshCercle = sc.CreeMaillage();
    p.RepereLumiere = sc.CreeRepere();
    p.RepereBalle = sc.CreeRepere();
    p.RepereBut2 = sc.CreeRepere();
    p.RepereBut1 = sc.CreeRepere();
    p.Reperes[0] = sc.CreeRepere();
    for (int i = 1; i <= 6; ++i) {
        p.Reperes[i] = sc.CreeRepere();
        p.Reperes[i + 6] = sc.CreeRepere();
    }
    // Frames are drawn in the order they are made: the pitch after the models that
    // stand on it (its hidden pixels then cost only a depth test), before the lines
    // and the circle painted on it.
    p.RepereTerrain = sc.CreeRepere();
    for (int i = 1; i <= 7; ++i) p.RepereLignes[i] = sc.CreeRepere();
    p.RepereCercle = sc.CreeRepere();

    // 2. Sky.
    sc.Fond = ChargeTexture(p, "ciel.bmp", "Chargement texture ciel");

    // 3. Lights: ambient on the scene, the sun on its own frame.
    sc.Ambiante = {0.5f, 0.5f, 0.5f};
    sc.AvecLumierePonctuelle = true;
    sc.CouleurPonctuelle = {0.4f, 0.4f, 0.4f};
    sc.RepereLumiere = p.RepereLumiere;
    p.RepereLumiere->SetPosition(-3000, 5000, 0);

    // 4. Pitch.
    ChargeModele(p, p.MeshTerrain, "terrain.X", "Chargement terrain");
    const TTexture* herbe = ChargeTexture(p, "herbe.bmp", "Chargement texture terrain");
    p.MeshTerrain->Scale(1.28f, 1, 2.4f);
    p.MeshTerrain->SetTexture(herbe);
    p.MeshTerrain->SetPerspective(true);
    p.MeshTerrain->SetQuality(QualiteGouraud);
    p.RepereTerrain->AddVisual(p.MeshTerrain);
    p.RepereTerrain->SetPosition(320, 0, 0);

    // 5. Lines.
    for (int i = 1; i <= 7; ++i) {
        TMaillage* m = p.MeshLignes[i];
        ChargeModele(p, m, "bloc.X", "Chargement ligne terrain");
        m->Scale(Lignes[i - 1].Echelle[0], Lignes[i - 1].Echelle[1], Lignes[i - 1].Echelle[2]);
        m->SetColorRGB(Blanc, Blanc, Blanc);
        p.RepereLignes[i]->AddVisual(m);
        p.RepereLignes[i]->SetPosition(Lignes[i - 1].Position[0], Lignes[i - 1].Position[1], Lignes[i - 1].Position[2]);
    }

    // 6. Centre circle.
    ChargeModele(p, p.MeshCercle, "cercle.X", "Chargement rondcentral");
    p.MeshCercle->SetColorRGB(Blanc, Blanc, Blanc);
    p.MeshCercle->Scale(6, 1, 6);
    p.RepereCercle->AddVisual(p.MeshCercle);
    p.RepereCercle->SetPosition(0, 0.05f, 0);

    // 7. Ball, with its shadow.
    ChargeModele(p, p.MeshBalle, "balle.x", "charge balle");
    const TTexture* texBalle = ChargeTexture(p, "texbal.bmp", "Chargement texture ballon");
    p.MeshBalle->SetTexture(texBalle);
    p.MeshBalle->SetQuality(QualiteGouraud);
    p.MeshBalle->Scale(0.5f, 0.5f, 0.5f);
    p.RepereBalle->AddVisual(p.MeshBalle);
    p.RepereBalle->AddShadow(p.MeshBalle);
    p.RepereBalle->SetPosition(0, 5, 0);

    // 8. Goals.
    TMaillage* buts[2] = {p.MeshBut1, p.MeshBut2};
    TRepere* reperesButs[2] = {p.RepereBut1, p.RepereBut2};
    const float xButs[2] = {-323, 322.5f};
    for (int b = 0; b < 2; ++b) {
        ChargeModele(p, buts[b], "but.x", "charge but");
        const TTexture* t = ChargeTexture(p, "but.bmp", "Chargement texture but");
        buts[b]->SetTexture(t);
        buts[b]->SetPerspective(true);
        buts[b]->SetColorRGB(Blanc, Blanc, Blanc);
        buts[b]->SetQuality(QualiteGouraud);
        reperesButs[b]->AddVisual(buts[b]);
        reperesButs[b]->SetPosition(xButs[b], 0, 0);
    }

    // 9. Team 1: model then shadow.
    for (int i = 1; i <= 6; ++i) {
        const TTexture* t = ChargeTexture(p, "texB" + std::to_string(i) + ".bmp", "Chargement texture joueur");
        TMaillage* m = p.MeshJoueurs1[i];
        ChargeModele(p, m, "joueur.x", "Chargement joueur");
        m->SetColorRGB(Blanc, Blanc, Blanc);
        m->SetQuality(QualiteGouraud);
        m->SetTexture(t);
        m->Scale(0.3f, 0.3f, 0.3f);
        p.Reperes[i]->AddVisual(m);
        p.Reperes[i]->AddShadow(m);
    }
    // 10. Team 2: shadow then model.
    for (int i = 1; i <= 6; ++i) {
        const TTexture* t = ChargeTexture(p, "texJ" + std::to_string(i) + ".bmp", "Chargement texture joueur");
        TMaillage* m = p.MeshJoueurs2[i];
        ChargeModele(p, m, "joueur.x", "Chargement joueur");
        m->SetColorRGB(Blanc, Blanc, Blanc);
        m->SetTexture(t);
        m->SetQuality(QualiteGouraud);
        m->Scale(0.3f, 0.3f, 0.3f);
        p.Reperes[i + 6]->AddShadow(m);
        p.Reperes[i + 6]->AddVisual(m);
    }

    // 11. Stand, at the scene origin.
    ChargeModele(p, p.MeshTribune, "tribune.x", "charge tribune");
    const TTexture* tribune = ChargeTexture(p, "tribune.bmp", "Chargement texture tribune");
    p.MeshTribune->SetTexture(tribune);
    p.MeshTribune->SetPerspective(true);
    p.MeshTribune->SetQuality(QualiteGouraud);
    p.Reperes[0]->AddVisual(p.MeshTribune);

    p.QualiteRendu = QualiteGouraud;
}

void MontreComposition(TPresentation& p, TMoteur& moteur) {
    TMatch& m = moteur.Match;
    TSurface& s = *p.Surface;
    const TEquipe garde1 = m.Equipes[1];
    const TEquipe garde2 = m.Equipes[2];
    m.Balle.X = -600;
    for (int i = 1; i <= 6; ++i) {
        m.Equipes[1][i].X = 0;
        m.Equipes[1][i].Y = 10 * i;
        if (p.Reperes[i] != nullptr) p.Reperes[i]->SetPosition(0, 0, static_cast<float>(10 * i));
        m.Equipes[2][i].X = 0;
        m.Equipes[2][i].Y = -10 * i;
        if (p.Reperes[i + 6] != nullptr) p.Reperes[i + 6]->SetPosition(0, 0, static_cast<float>(-10 * i));
    }
    s.Scene.Camera.SetPosition(-130, 30, 0);
    s.Scene.Camera.SetOrientation({1, 0, 0}, {0, 1, 0});
    OrienteTete(p, m);
    m.Equipes[1] = garde1;
    m.Equipes[2] = garde2;
    m.Balle.X = 320;
    EtapeRendu(s);
    Flip(s);
    EtapeRendu(s);
    if (p.AideTouches) {
        TPolice aide = s.FondEcran.Police;
        aide.Couleur = {255, 255, 0};
        aide.Style = StyleGras;
        aide.Points = 12;
        EcritTexte(s.FondEcran, 10, 30, "F1-F7 : Change caméra", aide);
        EcritTexte(s.FondEcran, 10, 50, "F9 : VSync on/off", aide);
        EcritTexte(s.FondEcran, 10, 70, "F10 : Change rendu", aide);
    }
    Flip(s);
}

void DXDrawInitialize(TPresentation& p, TMoteur& moteur) {
    ConstruitScene(p);
    if (p.Abandon) return;  // the program is ending: no line-up, no whistle
    MontreComposition(p, moteur);
    if (p.Appels.Etape != nullptr) p.Appels.Etape(p.Appels.Contexte, "composition");
    Attend(p, moteur, 2500);
    if (p.Abandon) return;  // closed during the line-up: nothing more is drawn
    RedessinerEcran(p, moteur);
    if (p.Appels.AttendreSansMessages != nullptr) p.Appels.AttendreSansMessages(p.Appels.Contexte, 500);
    if (moteur.JouerSon == 1 && p.Appels.Son != nullptr) p.Appels.Son(p.Appels.Contexte, "Sifflet");
}
