#pragma once
// The configuration dialog: display driver and mode (automatic or manual),
// sounds and frame limit, the logo and links to the installed notes and manual.
//
// What the dialog decides is kept apart from its widgets (TEtatConfig and the
// functions below), so it can be checked without a display; TConfigForm is the
// FLTK window that shows and edits that state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Adresses.h"
#include "app/Options.h"
#include "presentation/platform/Surface.h"

struct TIntro;

// A display mode as the list shows it: "800x600 16bit".
std::string TexteMode(int largeur, int hauteur, int bits);

// The display modes the dialog offers: those the system reports, and the common
// sizes from 640 x 480 up to the largest of them (the monitor's size) at 16 and 32
// bits, each text once, smallest first. The mode is the picture's resolution, scaled
// to the monitor, so every size listed can be chosen whatever the monitor does.
std::vector<TModeAffichage> ModesProposes(const std::vector<TModeAffichage>& systeme);

// What the dialog shows and edits; -1 marks a list with nothing selected.
struct TEtatConfig {
    bool Manuel = false;  // "Manuel" checked, else "Automatique"
    std::vector<TPiloteAffichage> Pilotes;
    int PiloteChoisi = -1;
    std::vector<TModeAffichage> Modes;
    std::vector<std::string> TextesModes;
    int ModeChoisi = -1;
    bool JouerSons = false;
    bool LimiterFPS = false;
};

// The state the dialog opens with, from the options and the drivers and modes offered.
TEtatConfig EtatInitial(const Toptions& options, const std::vector<TPiloteAffichage>& pilotes,
                        const std::vector<TModeAffichage>& modes);

// "OK": writes the state back into the options and, in manual mode, into the
// drawing surface's driver and mode (when surface is given). A list with nothing
// selected keeps the options' and the surface's previous driver or mode.
void ValideEtat(const TEtatConfig& etat, Toptions& options, TOptionsSurface* surface);

class Fl_RGB_Image;

// A BMP file as an FLTK picture; nullptr when it cannot be read.
std::unique_ptr<Fl_RGB_Image> ChargeImageBmp(const std::string& fichier);

class Fl_Double_Window;
class Fl_Box;
class Fl_Check_Button;
class Fl_Round_Button;
class Fl_Choice;
class Fl_Return_Button;
class Fl_Button;

class TConfigForm {
public:
    // The dialog edits options in place; on "OK" in manual mode it also sets
    // surface's driver and mode (when given). Images is the pictures' folder; the two
    // links under the product name are those given (one without a caption is not shown).
    TConfigForm(Toptions& options, TOptionsSurface* surface, std::string images,
                std::vector<TPiloteAffichage> pilotes, std::vector<TModeAffichage> modes,
                TLiensConfiguration liens = {});
    ~TConfigForm();
    TConfigForm(const TConfigForm&) = delete;
    TConfigForm& operator=(const TConfigForm&) = delete;

    // Shows the window (FormShow, then FormActivate) without waiting.
    void Montre();
    // Shows the window and runs the event loop until it is closed.
    void MontreModal();
    bool Visible() const;

    // The state the widgets hold now.
    TEtatConfig Etat() const;

    // Opens the links' addresses; replaceable so tests see what would be opened.
    std::function<void(const std::string&)> OuvreAdresse = ::OuvreAdresse;

    // Handlers.
    void FormShow();
    void FormActivate();
    void DriverBoxClick();
    void DisplayModeBoxClick();
    void Button1Click();
    void Button2Click();
    void LbSiteDblClick();
    void LbMailClick();

    // The widgets, for the tests that drive them.
    Fl_Double_Window* Fenetre = nullptr;
    Fl_Box* ImageLogo = nullptr;
    Fl_Box* Label4 = nullptr;
    Fl_Box* LbSite = nullptr;  // blue underlined labels that react to clicks: the notes,
    Fl_Box* LbMail = nullptr;  // the manual page
    Fl_Box* Label5 = nullptr;
    Fl_Check_Button* CbJouerSons = nullptr;
    Fl_Check_Button* CbLimiterFPS = nullptr;
    Fl_Box* Label3 = nullptr;
    Fl_Round_Button* AutomaticButton = nullptr;
    Fl_Round_Button* ManualButton = nullptr;
    Fl_Box* Bevel1 = nullptr;
    Fl_Box* Label2 = nullptr;
    Fl_Choice* DriverBox = nullptr;
    Fl_Box* Label1 = nullptr;
    Fl_Choice* DisplayModeBox = nullptr;
    Fl_Return_Button* Button1 = nullptr;
    Fl_Button* Button2 = nullptr;

private:
    Toptions& Options;
    TOptionsSurface* Surface;
    std::string Images;
    std::vector<TPiloteAffichage> Pilotes;
    std::vector<TModeAffichage> Modes;
    TLiensConfiguration Liens;
    std::unique_ptr<Fl_RGB_Image> Logo;
};

// The configuration mode of the main window: the dialog, shown modally on the
// main window's options and display choices. Without a display, or with
// GAZONNE_SANS_BOITES set (tests) and GAZONNE_DIALOGUE unset, nothing is shown
// and the options stay as they are, as after "Cancel".
void MontreConfiguration(TIntro& intro);
