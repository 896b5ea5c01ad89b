#pragma once
// The match's picture: the scene built from the data files, the models placed
// from the match state every frame, the six cameras, the render qualities, the
// score line and messages, and ready-made drawing hooks for the engine. All of
// it lives in one TPresentation that the main window owns; the match state is
// read from TMoteur.
#include <cstdint>
#include <string>

#include "lib/Tableau.h"
#include "match/Moteur.h"
#include "presentation/platform/Surface.h"

// What the picture asks of the shell. Every call may be null.
struct TAppelsPresentation {
    void* Contexte = nullptr;
    // A message box with an OK button; returns when it is closed.
    void (*Message)(void* contexte, const std::string& texte) = nullptr;
    // Why a data file failed to load (the file and the reader's reason), told beside the box.
    void (*Cause)(void* contexte, const std::string& texte, const std::string& cause) = nullptr;
    // A wait that keeps processing window messages (keys may change the camera or ask to stop).
    void (*Attendre)(void* contexte, TMoteur& moteur, int millisecondes) = nullptr;
    // A wait that processes no window message.
    void (*AttendreSansMessages)(void* contexte, int millisecondes) = nullptr;
    // Plays a sound by name (the caller checks JouerSon).
    void (*Son)(void* contexte, const char* nom) = nullptr;
    // Asks the main window to repaint a rectangle, with the redraw flags in force.
    void (*Repeindre)(void* contexte, const TRectangle& zone, std::uint32_t drapeaux) = nullptr;
    // A milestone of the picture ("composition": the line-up is on screen), for the shell's trace.
    void (*Etape)(void* contexte, const char* etape) = nullptr;
    // The clock's text over the picture changed (once per change, for the shell's trace).
    void (*Horloge)(void* contexte, const std::string& texte) = nullptr;
};

inline constexpr int NombreTaillesPolice = 28;

struct TPresentation {
    TSurface* Surface = nullptr;  // the drawing surface (its scene holds every object below)
    std::string Images;           // folder of the models and textures, with its trailing '/'
    TAppelsPresentation Appels;

    // Mesh builders and frames made by DXDrawInitialize.
    TMaillage* MeshTerrain = nullptr;
    TMaillage* MeshBalle = nullptr;
    TMaillage* MeshBut1 = nullptr;
    TMaillage* MeshBut2 = nullptr;
    TMaillage* MeshTribune = nullptr;
    TTableau<TMaillage*, 6> MeshJoueurs1{};
    TTableau<TMaillage*, 6> MeshJoueurs2{};
    TTableau<TMaillage*, 7> MeshLignes{};
    TMaillage* MeshCercle = nullptr;
    TRepere* RepereLumiere = nullptr;
    TRepere* RepereTerrain = nullptr;
    TRepere* RepereBalle = nullptr;
    TRepere* RepereBut1 = nullptr;
    TRepere* RepereBut2 = nullptr;
    TRepere* Reperes[13] = {};  // 0 the stand, 1..6 team 1's elements 1..6, 7..12 team 2's
    TTableau<TRepere*, 7> RepereLignes{};
    TRepere* RepereCercle = nullptr;

    TVecteur PositionCamera{0, 50, -200};  // the camera's base point, rewritten by every mode
    std::int32_t AngleRotation = 0;          // ball spin, whole degrees
    std::int32_t QualiteRendu = QualiteGouraud;

    std::string Messages = "|||";  // four message slots
    std::int32_t CompteurMessage = 0;
    std::int32_t ImagesParSeconde = 0;  // the frame timer's count, shown by the score line
    bool CompteurVisible = true;        // false: the frame rate is left out (a host run without -fps)
    bool HorlogeVisible = true;         // false: the clock is left out (a replay file holds no time)
    bool AideTouches = true;            // false: the line-up shows no key help (a host owns the keys)
    std::string HorlogeDessinee;        // the clock's text last drawn
    bool LegendeBut = false;            // "BUT !!!" is over the picture until the replay
    bool Abandon = false;               // the program is ending: no more data files loaded, no more set-up drawn

    // Text sizes by size number, the main window's background picture and where it sits.
    TTableau<std::int32_t, NombreTaillesPolice> TaillesPolice{};
    TCanevas FondFenetre;
    int OrigineX = 0;
    int OrigineY = 0;
    std::uint32_t DrapeauxRedessin = 0;
};

// The font sizes of size numbers 1..28 for a screen of this many pixels per inch.
void InitialiseTaillesPolice(TPresentation& p, int pixelsParPouce);

// Builds the scene from the data files and shows the line-up picture, then the
// first frame, and blows the whistle. The frame loop is the caller's to start.
void DXDrawInitialize(TPresentation& p, TMoteur& moteur);

// The scene alone (no line-up picture, no wait, no sound): what DXDrawInitialize builds.
void ConstruitScene(TPresentation& p);

// The line-up picture with the help text.
void MontreComposition(TPresentation& p, TMoteur& moteur);

void PlaceBalleEtJoueur(TPresentation& p, const TMatch& m);
void PlaceCamera(TPresentation& p, const TMoteur& moteur);
// Monitor n (2, 3 ...) beside the main one shows the match through a fixed camera
// mode: 1 (wide angle) on the second, then 6 (follow), 4 and 5 (the goals), 2
// (halfway line), and round again. 0 for the main monitor (its mode is the match's).
int ModeCameraEcran(int ecran);
// Places `camera` as that monitor's mode does, from the same state; the
// presentation's own camera state is left as it is.
void PlaceCameraEcran(TRepere& camera, const TMatch& m, int ecran);
void OrienteTete(TPresentation& p, const TMatch& m);
void ChangeRendu(TPresentation& p);

void AfficheScore(TPresentation& p, TMoteur& moteur, bool avecImagesParSeconde);
void ChangeMessage(TPresentation& p, int slot, const std::string& texte);

// Text at (x, y) on any canvas: size number 1..28, alignment 0 left, 1 right, 2 centred.
void StrDessinerChaine(TPresentation& p, int x, int y, int numeroTaille, const std::string& texte,
                       TCanevas& canevas, int style, TCouleur couleur, const std::string& police, int alignement);
// Text from (x, y) in the canvas's own face, at `points`; the other arguments are not used.
void StrDessinerChaine2(TPresentation& p, int x, int y, const std::string& texte, TCanevas& canevas, int style,
                        TCouleur couleur, const std::string& police, int alignement, int points);
// A line with the given pen; the canvas's pen is put back afterwards.
void StrDessinerLigne(TPresentation& p, int x1, int y1, int x2, int y2, int epaisseur, TCouleur couleur,
                      TCanevas& canevas);
// Goal mouths, score and names on the main window's background picture.
void DessineButEtScore(TPresentation& p, const TMoteur& moteur);

// One complete frame from the current state, without advancing the match.
void RedessinerEcran(TPresentation& p, TMoteur& moteur);

// Replay frame j (1..100) from the match state as it stands, under the camera in force:
// black background, scene, score line without the frame rate, the blinking "R", flip
// (its picture read into `capture` when given). No wait.
void DessineImageRalenti(TPresentation& p, TMoteur& moteur, int j, TImageRVBA* capture = nullptr);

// The engine's drawing hooks (contexte: the TPresentation). Son and ErreurRalenti stay the shell's.
void SortieApresDeplacements(void* contexte, TMoteur& moteur);
void SortieBut(void* contexte, TMoteur& moteur);
void SortiePasseCelebration(void* contexte, TMoteur& moteur, int equipe, const TTableau<std::int32_t, 6>& hauteurs);
bool SortieImageRalenti(void* contexte, TMoteur& moteur, int j);
void SortieFinRalenti(void* contexte, TMoteur& moteur);
void SortieAttenteRelance(void* contexte, TMoteur& moteur);
void SortieMontreImage(void* contexte, TMoteur& moteur);

// A TSortieMoteur with every drawing hook above set on this presentation.
TSortieMoteur SortiePresentation(TPresentation& p);

// The display name of team t's strategy.
std::string NomEquipe(const TMatch& m, int t);
