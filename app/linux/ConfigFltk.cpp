#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <SDL.h>
// X11 names its mouse buttons Button1 ... Button5; the dialog has its own Button1 and Button2.
#undef Button1
#undef Button2

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/Config.h"
#include "app/Intro.h"

namespace {

constexpr int TaillePolice = 11;  // the dialog's 8-point face at 96 dots per inch
constexpr Fl_Font PoliceTitre = FL_FREE_FONT;

// A menu entry's text, with the characters the menu would read as structure quoted.
std::string EchappeMenu(const std::string& texte) {
    std::string r;
    for (char c : texte) {
        if (c == '/' || c == '\\' || c == '_') r += '\\';
        if (c == '&') r += '&';
        r += c;
    }
    return r;
}

Fl_Box* Etiquette(int x, int y, int l, int h, const char* texte, bool gras = false) {
    auto* b = new Fl_Box(x, y, l, h, texte);
    b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    b->labelsize(TaillePolice);
    if (gras) b->labelfont(FL_HELVETICA_BOLD);
    return b;
}

template <class TBouton>
TBouton* Bouton(int x, int y, int l, int h, const char* texte) {
    auto* b = new TBouton(x, y, l, h, texte);
    b->labelsize(TaillePolice);
    return b;
}

}  // namespace

namespace {

// A blue underlined label that reacts to clicks and double clicks.
class TEtiquetteLien : public Fl_Box {
public:
    TEtiquetteLien(int x, int y, int l, int h, const char* texte) : Fl_Box(x, y, l, h, texte) {
        labelcolor(FL_BLUE);
        labelsize(TaillePolice);
        align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    }
    std::function<void()> SurClic;
    std::function<void()> SurDoubleClic;

    void draw() override {
        draw_box();
        // Drawn without symbols: an address's '@' is text here.
        fl_font(labelfont(), labelsize());
        fl_color(labelcolor());
        fl_draw(label(), x(), y(), w(), h(), FL_ALIGN_CENTER, nullptr, 0);
        const int largeur = static_cast<int>(fl_width(label()));
        const int gauche = x() + (w() - largeur) / 2;
        const int bas = y() + (h() + fl_height()) / 2 - fl_descent() + 1;
        fl_line(gauche, bas, gauche + largeur - 1, bas);
    }

    int handle(int evenement) override {
        switch (evenement) {
            case FL_PUSH:
                // The second press of a double click is the double click, not another click.
                if (Fl::event_clicks() != 0) {
                    if (SurDoubleClic) SurDoubleClic();
                } else if (SurClic) {
                    SurClic();
                }
                return 1;
            case FL_RELEASE:
                return 1;
            case FL_ENTER:
                fl_cursor(FL_CURSOR_HAND);
                return 1;
            case FL_LEAVE:
                fl_cursor(FL_CURSOR_DEFAULT);
                return 1;
            default:
                return Fl_Box::handle(evenement);
        }
    }
};

}  // namespace

std::unique_ptr<Fl_RGB_Image> ChargeImageBmp(const std::string& fichier) {
    // Read by the same BMP reader as the textures: a damaged file is refused, never trusted.
    TTexture t;
    if (!ChargeTextureBmp(fichier, t)) return nullptr;
    const std::size_t points = static_cast<std::size_t>(t.Largeur) * static_cast<std::size_t>(t.Hauteur);
    auto* rvb = new uchar[points * 3];
    for (std::size_t i = 0; i < points; ++i)
        for (std::size_t c = 0; c < 3; ++c) rvb[i * 3 + c] = t.Pixels[i * 4 + c];
    auto image = std::make_unique<Fl_RGB_Image>(rvb, t.Largeur, t.Hauteur, 3);
    image->alloc_array = 1;  // the image frees its pixels
    return image;
}

TConfigForm::TConfigForm(Toptions& options, TOptionsSurface* surface, std::string images,
                         std::vector<TPiloteAffichage> pilotes, std::vector<TModeAffichage> modes,
                         TLiensConfiguration liens)
    : Options(options), Surface(surface), Images(std::move(images)), Pilotes(std::move(pilotes)),
      Modes(std::move(modes)), Liens(std::move(liens)) {
    // Verdana's nearest free relative, in bold.
    Fl::set_font(PoliceTitre, "BDejaVu Sans");

    Fenetre = new Fl_Double_Window(399, 424, "Configuration");
    Fenetre->labelsize(TaillePolice);
    Fenetre->xclass("gazonne");  // the menu entry's StartupWMClass: the desktop ties the window to it
    // The frame first, so the widgets over it draw on top.
    Bevel1 = new Fl_Box(FL_ENGRAVED_FRAME, 9, 245, 373, 116, nullptr);

    ImageLogo = new Fl_Box(16, 8, 152, 112);
    ImageLogo->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);  // a larger picture is cropped
    Label4 = new Fl_Box(183, 7, 202, 38, "Gazonne");
    Label4->labelfont(PoliceTitre);
    Label4->labelsize(32);
    Label4->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    // The notes open on a double click; the manual on a click, and a double click on it opens the
    // manual (its first press) and then the notes.
    auto* site = new TEtiquetteLien(184, 64, 201, 13, Liens.Documentation.c_str());
    site->SurDoubleClic = [this] { LbSiteDblClick(); };
    LbSite = site;
    auto* mail = new TEtiquetteLien(183, 88, 201, 13, Liens.Manuel.c_str());
    mail->SurClic = [this] { LbMailClick(); };
    mail->SurDoubleClic = [this] { LbSiteDblClick(); };
    LbMail = mail;
    if (Liens.Documentation.empty()) LbSite->hide();
    if (Liens.Manuel.empty()) LbMail->hide();

    Label5 = Etiquette(16, 136, 60, 13, "Options", true);
    CbJouerSons = Bouton<Fl_Check_Button>(32, 152, 129, 17, "Jouer les sons");
    CbLimiterFPS = Bouton<Fl_Check_Button>(32, 168, 257, 17, "Limiter le nombre d'images par seconde (FPS)");

    Label3 = Etiquette(16, 198, 220, 13, "Sélection du pilote d'affichage", true);
    AutomaticButton = Bouton<Fl_Round_Button>(17, 217, 79, 18, "Automatique");
    AutomaticButton->type(FL_RADIO_BUTTON);
    ManualButton = Bouton<Fl_Round_Button>(17, 234, 71, 27, "Manuel");
    ManualButton->type(FL_RADIO_BUTTON);
    ManualButton->box(FL_FLAT_BOX);  // hides the frame's top line behind its text
    AutomaticButton->setonly();

    Label2 = Etiquette(26, 260, 160, 13, "Pilote d'affichage");
    DriverBox = new Fl_Choice(26, 277, 339, 21);
    DriverBox->textsize(TaillePolice);
    DriverBox->callback([](Fl_Widget*, void* f) { static_cast<TConfigForm*>(f)->DriverBoxClick(); }, this);
    Label1 = Etiquette(26, 312, 160, 13, "Mode d'affichage");
    DisplayModeBox = new Fl_Choice(26, 329, 339, 21);
    DisplayModeBox->textsize(TaillePolice);
    DisplayModeBox->callback([](Fl_Widget*, void* f) { static_cast<TConfigForm*>(f)->DisplayModeBoxClick(); }, this);

    Button1 = Bouton<Fl_Return_Button>(217, 367, 81, 27, "OK");
    Button1->callback([](Fl_Widget*, void* f) { static_cast<TConfigForm*>(f)->Button1Click(); }, this);
    Button2 = Bouton<Fl_Button>(303, 367, 82, 27, "Cancel");
    Button2->callback([](Fl_Widget*, void* f) { static_cast<TConfigForm*>(f)->Button2Click(); }, this);

    Fenetre->end();
    Fenetre->set_modal();
    // Escape and the window's close box: as "Cancel".
    Fenetre->callback([](Fl_Widget*, void* f) { static_cast<TConfigForm*>(f)->Button2Click(); }, this);
}

TConfigForm::~TConfigForm() {
    ImageLogo->image(nullptr);
    delete Fenetre;
}

void TConfigForm::Montre() {
    FormShow();
    Fenetre->show();
    FormActivate();
}

void TConfigForm::MontreModal() {
    Montre();
    // SIGTERM or SIGINT (SDL turns them into a quit request) closes the dialog like Cancel.
    while (Fenetre->shown()) {
        Fl::wait(0.1);
        if (SDL_QuitRequested()) Fenetre->hide();
    }
}

bool TConfigForm::Visible() const { return Fenetre->shown() != 0; }

TEtatConfig TConfigForm::Etat() const {
    TEtatConfig e;
    e.Manuel = ManualButton->value() != 0;
    e.Pilotes = Pilotes;
    e.PiloteChoisi = DriverBox->value();
    e.Modes = Modes;
    for (const TModeAffichage& m : Modes) e.TextesModes.push_back(TexteMode(m.Largeur, m.Hauteur, m.Bits));
    e.ModeChoisi = DisplayModeBox->value();
    e.JouerSons = CbJouerSons->value() != 0;
    e.LimiterFPS = CbLimiterFPS->value() != 0;
    return e;
}

void TConfigForm::FormShow() {
    const TEtatConfig e = EtatInitial(Options, Pilotes, Modes);
    if (e.Manuel) ManualButton->setonly();
    DriverBox->clear();
    for (const TPiloteAffichage& p : e.Pilotes) DriverBox->add(EchappeMenu(p.Description).c_str());
    if (e.PiloteChoisi >= 0) DriverBox->value(e.PiloteChoisi);
    DisplayModeBox->clear();
    for (const std::string& t : e.TextesModes) DisplayModeBox->add(EchappeMenu(t).c_str());
    if (e.ModeChoisi >= 0)
        DisplayModeBox->value(e.ModeChoisi);
    else
        DisplayModeBox->value(static_cast<const Fl_Menu_Item*>(nullptr));
}

void TConfigForm::FormActivate() {
    const std::string fichier = Images + "Logo.bmp";
    std::error_code ec;
    if (!Logo && std::filesystem::is_regular_file(fichier, ec)) {
        Logo = ChargeImageBmp(fichier);
        if (Logo) {
            ImageLogo->image(Logo.get());
            ImageLogo->redraw();
        }
    }
    if (Options.JouerSon == 1) CbJouerSons->value(1);
    if (Options.LimiterFPS == 1) CbLimiterFPS->value(1);
}

void TConfigForm::DriverBoxClick() { ManualButton->setonly(); }

void TConfigForm::DisplayModeBoxClick() { ManualButton->setonly(); }

void TConfigForm::Button1Click() {
    ValideEtat(Etat(), Options, Surface);
    Fenetre->hide();
}

void TConfigForm::Button2Click() { Fenetre->hide(); }

void TConfigForm::LbSiteDblClick() {
    if (!Liens.AdresseDocumentation.empty()) OuvreAdresse(Liens.AdresseDocumentation);
}

void TConfigForm::LbMailClick() {
    if (!Liens.AdresseManuel.empty()) OuvreAdresse(Liens.AdresseManuel);
}

// --- the main window's configuration mode -------------------------------------------------

void MontreConfiguration(TIntro& intro) {
    if (std::getenv("GAZONNE_SANS_BOITES") != nullptr && std::getenv("GAZONNE_DIALOGUE") == nullptr) return;
    Display* affichage = XOpenDisplay(nullptr);
    if (affichage == nullptr) {
        const char* nom = std::getenv("DISPLAY");
        std::fprintf(stderr, "Gazonne : pas d'affichage « %s » pour la configuration\n", nom != nullptr ? nom : "");
        return;
    }
    fl_open_display(affichage);
    TOptionsSurface surface;
    surface.Pilote = intro.Pilote;
    surface.Largeur = intro.LargeurAffichage;
    surface.Hauteur = intro.HauteurAffichage;
    surface.Bits = intro.BitsAffichage;
    {
        TConfigForm form(intro.Options, &surface, intro.Chemin.Images, ListePilotes(), ModesProposes(ListeModes()),
                         LiensInstalles(intro.Chemin.Racine));
        form.MontreModal();
    }
    intro.Pilote = surface.Pilote;
    intro.LargeurAffichage = surface.Largeur;
    intro.HauteurAffichage = surface.Hauteur;
    intro.BitsAffichage = surface.Bits;
    // The dialog's window is gone before the program goes on.
    Fl::flush();
}

