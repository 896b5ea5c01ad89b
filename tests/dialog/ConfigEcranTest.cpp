// The configuration dialog on a display: its widgets driven in this process,
// then the program itself in configuration mode driven with xdotool, checking
// the options file it leaves.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>

#include <X11/Xlib.h>
// X11 calls its mouse buttons Button1 and Button2, as the dialog does.
#undef Button1
#undef Button2

#include <cstdio>
#include <memory>

#include "Bac.h"
#include "app/Config.h"

using namespace bac;

namespace {

const std::vector<TPiloteAffichage> Pilotes = {
    {"X Window System", "x11"}, {"Offscreen (no window)", "offscreen"}, {"Dummy (no picture)", "dummy"}};
const std::vector<TModeAffichage> Modes = {{1024, 768, 24}, {800, 600, 16}, {640, 480, 32}};

// The dialog in this process, on a folder of pictures of its own.
class Dialogue : public ::testing::Test {
protected:
    TBac Bac{GAZONNE_EXE};
    Toptions O;
    TOptionsSurface S;
    std::vector<std::string> Ouvertes;
    std::unique_ptr<TConfigForm> F;

    void Ouvre() {
        F = std::make_unique<TConfigForm>(O, &S, (Bac.Donnees() / "IMAGES").string() + "/", Pilotes, Modes);
        F->OuvreAdresse = [this](const std::string& a) { Ouvertes.push_back(a); };
        F->Montre();
        Fl::check();
    }
    // The user picks an entry of a list: FLTK sets the value, then calls back.
    static void Choisit(Fl_Choice* liste, int i) {
        liste->value(i);
        liste->do_callback();
    }
    void Ok() {
        F->Button1->do_callback();
        EXPECT_FALSE(F->Visible());
    }
    void Annule() {
        F->Button2->do_callback();
        EXPECT_FALSE(F->Visible());
    }
};

TEST_F(Dialogue, AutomatiqueResteAutomatiqueAvecSonMode) {
    O.PiloteAuto = 1;
    O.Pilote = "dummy";
    O.Largeur = 320;
    O.Hauteur = 200;
    O.BitCount = 8;
    Ouvre();
    EXPECT_EQ(F->AutomaticButton->value(), 1);
    EXPECT_EQ(F->ManualButton->value(), 0);
    EXPECT_EQ(F->DriverBox->value(), 2);
    EXPECT_EQ(F->DisplayModeBox->value(), -1) << "320x200 8bit is not listed";
    Ok();
    EXPECT_EQ(O.PiloteAuto, 1);
    EXPECT_EQ(O.Pilote, "dummy");
    EXPECT_EQ(O.Largeur, 320);
    EXPECT_EQ(O.Hauteur, 200);
    EXPECT_EQ(O.BitCount, 8);
    EXPECT_EQ(S.Pilote, "");
    EXPECT_EQ(S.Largeur, 800);
}

TEST_F(Dialogue, ChoixDansUneListePasseEnManuel) {
    for (int liste = 0; liste < 2; ++liste) {
        O = Toptions{};
        S = TOptionsSurface{};
        Ouvre();
        ASSERT_EQ(F->AutomaticButton->value(), 1);
        EXPECT_EQ(F->DisplayModeBox->value(), 1);
        if (liste == 0)
            Choisit(F->DriverBox, 1);
        else
            Choisit(F->DisplayModeBox, 2);
        EXPECT_EQ(F->ManualButton->value(), 1) << liste;
        EXPECT_EQ(F->AutomaticButton->value(), 0) << liste;
        Ok();
        EXPECT_EQ(O.PiloteAuto, 0) << liste;
        // The other list keeps what it opened with: the first driver, 800x600 16bit.
        EXPECT_EQ(O.Pilote, liste == 0 ? "offscreen" : "x11");
        EXPECT_EQ(S.Pilote, O.Pilote);
        EXPECT_EQ(O.Largeur, liste == 0 ? 800 : 640);
        EXPECT_EQ(O.BitCount, liste == 0 ? 16 : 32);
        EXPECT_EQ(S.Largeur, O.Largeur);
        EXPECT_EQ(S.Hauteur, O.Hauteur);
        EXPECT_EQ(S.Bits, O.BitCount);
    }
}

TEST_F(Dialogue, ManuelSansModeListeGardeLAncienMode) {
    O.PiloteAuto = 0;
    O.Pilote = "offscreen";
    O.Largeur = 1280;
    O.Hauteur = 1024;
    O.BitCount = 32;
    Ouvre();
    EXPECT_EQ(F->ManualButton->value(), 1);
    EXPECT_EQ(F->DriverBox->value(), 1);
    EXPECT_EQ(F->DisplayModeBox->value(), -1);
    EXPECT_EQ(F->DisplayModeBox->text(), nullptr);
    Ok();
    EXPECT_EQ(O.PiloteAuto, 0);
    EXPECT_EQ(O.Pilote, "offscreen");
    EXPECT_EQ(O.Largeur, 1280);
    EXPECT_EQ(O.Hauteur, 1024);
    EXPECT_EQ(O.BitCount, 32);
    EXPECT_EQ(S.Largeur, 800) << "no mode chosen: the surface keeps its own";
}

TEST_F(Dialogue, CasesOkEtAnnuler) {
    struct TCas {
        int Son, Fps;
        bool Ok;
        int SonApres, FpsApres;
    };
    // The user toggles both boxes, then closes.
    const TCas cas[] = {{1, 0, true, 0, 1}, {1, 0, false, 1, 0}, {2, 1, true, 1, 0}, {2, 1, false, 2, 1}};
    for (const TCas& c : cas) {
        O = Toptions{};
        O.JouerSon = c.Son;
        O.LimiterFPS = c.Fps;
        Ouvre();
        EXPECT_EQ(F->CbJouerSons->value(), c.Son == 1 ? 1 : 0);
        EXPECT_EQ(F->CbLimiterFPS->value(), c.Fps == 1 ? 1 : 0);
        F->CbJouerSons->value(!F->CbJouerSons->value());
        F->CbLimiterFPS->value(!F->CbLimiterFPS->value());
        Choisit(F->DriverBox, 2);
        if (c.Ok)
            Ok();
        else
            Annule();
        EXPECT_EQ(O.JouerSon, c.SonApres) << c.Son << " " << c.Ok;
        EXPECT_EQ(O.LimiterFPS, c.FpsApres) << c.Son << " " << c.Ok;
        EXPECT_EQ(O.PiloteAuto, c.Ok ? 0 : 1);
        EXPECT_EQ(O.Pilote, c.Ok ? "dummy" : "");
    }
}

TEST_F(Dialogue, Textes) {
    Ouvre();
    EXPECT_STREQ(F->Fenetre->label(), "Configuration");
    EXPECT_EQ(F->Fenetre->w(), 399);
    EXPECT_EQ(F->Fenetre->h(), 424);
    EXPECT_STREQ(F->CbJouerSons->label(), "Jouer les sons");
    EXPECT_STREQ(F->CbLimiterFPS->label(), "Limiter le nombre d'images par seconde (FPS)");
    EXPECT_STREQ(F->Label3->label(), "S\xC3\xA9lection du pilote d'affichage");
    EXPECT_STREQ(F->AutomaticButton->label(), "Automatique");
    EXPECT_STREQ(F->ManualButton->label(), "Manuel");
    EXPECT_STREQ(F->Label2->label(), "Pilote d'affichage");
    EXPECT_STREQ(F->Label1->label(), "Mode d'affichage");
    EXPECT_STREQ(F->Button1->label(), "OK");
    EXPECT_STREQ(F->Button2->label(), "Cancel");
    EXPECT_STREQ(F->Label4->label(), "Gazonne");
    ASSERT_EQ(F->DriverBox->size(), 4);  // three entries and the menu's end
    EXPECT_STREQ(F->DriverBox->menu()[1].label(), "Offscreen (no window)");
    EXPECT_STREQ(F->DisplayModeBox->menu()[2].label(), "640x480 32bit");
    // Positions and sizes of a few of them.
    EXPECT_EQ(F->DisplayModeBox->x(), 26);
    EXPECT_EQ(F->DisplayModeBox->y(), 329);
    EXPECT_EQ(F->DisplayModeBox->w(), 339);
    EXPECT_EQ(F->Button2->x(), 303);
    EXPECT_EQ(F->Button2->y(), 367);
    EXPECT_EQ(F->LbMail->x(), 183);
    EXPECT_EQ(F->LbMail->y(), 88);
}

TEST_F(Dialogue, DescriptionsAvecBarresEtEsperluettes) {
    // Menus read '/' as a submenu and '&' as a shortcut: the list shows the text as it is.
    F = std::make_unique<TConfigForm>(O, &S, "/nulle/part/", std::vector<TPiloteAffichage>{{"A/B & C_", "ab"}},
                                      Modes);
    F->Montre();
    ASSERT_EQ(F->DriverBox->size(), 2);
    EXPECT_STREQ(F->DriverBox->menu()[0].label(), "A/B && C_");
    Choisit(F->DriverBox, 0);
    Ok();
    EXPECT_EQ(O.Pilote, "ab");
}

TEST_F(Dialogue, Logo) {
    Ouvre();
    ASSERT_NE(F->ImageLogo->image(), nullptr);
    EXPECT_EQ(F->ImageLogo->image()->w(), 40);
    EXPECT_EQ(F->ImageLogo->image()->h(), 30);
    F.reset();
    fs::remove(Bac.Donnees() / "IMAGES" / "Logo.bmp");
    Ouvre();
    EXPECT_EQ(F->ImageLogo->image(), nullptr);
    F.reset();
    EcritFichier(Bac.Donnees() / "IMAGES" / "Logo.bmp", "BM pas une image");
    Ouvre();
    EXPECT_EQ(F->ImageLogo->image(), nullptr);
}

TEST_F(Dialogue, LiensOuvertsAuClicEtAuDoubleClic) {
    // Installed: the notes' folder and the manual page.
    const TLiensConfiguration liens{"Documentation", "file:///p/share/doc/gazonne/", "Manuel : man 6 gazonne",
                                    "man:gazonne(6)"};
    F = std::make_unique<TConfigForm>(O, &S, (Bac.Donnees() / "IMAGES").string() + "/", Pilotes, Modes, liens);
    F->OuvreAdresse = [this](const std::string& a) { Ouvertes.push_back(a); };
    F->Montre();
    Fl::check();
    EXPECT_STREQ(F->LbSite->label(), "Documentation");
    EXPECT_STREQ(F->LbMail->label(), "Manuel : man 6 gazonne");
    EXPECT_TRUE(F->LbSite->visible() && F->LbMail->visible());
    struct TCas {
        Fl_Widget* Etiquette;
        int Clics;
        const char* Ouverte;  // nullptr: nothing
    };
    const TCas cas[] = {
        {F->LbSite, 0, nullptr},
        {F->LbSite, 1, "file:///p/share/doc/gazonne/"},
        {F->LbMail, 0, "man:gazonne(6)"},
        {F->LbMail, 1, "file:///p/share/doc/gazonne/"},
    };
    for (const TCas& c : cas) {
        Ouvertes.clear();
        Fl::e_clicks = c.Clics;
        EXPECT_EQ(c.Etiquette->handle(FL_PUSH), 1);
        c.Etiquette->handle(FL_RELEASE);
        if (c.Ouverte == nullptr)
            EXPECT_TRUE(Ouvertes.empty());
        else
            EXPECT_EQ(Ouvertes, std::vector<std::string>{c.Ouverte});
    }
    Fl::e_clicks = 0;
    // Nothing installed (a build folder): no link is shown, and nothing is opened.
    F.reset();
    Ouvre();
    EXPECT_FALSE(F->LbSite->visible());
    EXPECT_FALSE(F->LbMail->visible());
    Ouvertes.clear();
    F->LbMailClick();
    F->LbSiteDblClick();
    EXPECT_TRUE(Ouvertes.empty());
}

TEST_F(Dialogue, ModalJusquAOk) {
    O.JouerSon = 1;
    F = std::make_unique<TConfigForm>(O, &S, "/nulle/part/", Pilotes, Modes);
    Fl::add_timeout(
        0.2,
        [](void* f) {
            auto* form = static_cast<TConfigForm*>(f);
            form->CbJouerSons->value(0);
            form->Button1->do_callback();
        },
        F.get());
    F->MontreModal();
    EXPECT_FALSE(F->Visible());
    EXPECT_EQ(O.JouerSon, 0);
}

// --- the program in configuration mode ------------------------------------------------------

std::string Sortie(const std::string& commande) {
    std::string r;
    if (FILE* f = popen(commande.c_str(), "r")) {
        char tampon[256];
        while (std::fgets(tampon, sizeof tampon, f) != nullptr) r += tampon;
        pclose(f);
    }
    while (!r.empty() && (r.back() == '\n' || r.back() == ' ')) r.pop_back();
    return r;
}

class Programme : public ::testing::Test {
protected:
    // Held open for the whole test: an X server with no client left resets, and
    // refuses connections meanwhile (the program connects more than once).
    Display* Connexion = XOpenDisplay(nullptr);
    TBac Bac{GAZONNE_EXE};
    TProcessus P;
    std::string W;  // the dialog's window

    fs::path Ini() const { return Bac.Donnees() / "Gazonne.ini"; }

    // Starts "gazonne /c" and waits for its dialog.
    void Lance(const std::vector<std::string>& reglages = {}) {
        std::vector<std::string> r{"GAZONNE_DIALOGUE=1"};
        r.insert(r.end(), reglages.begin(), reglages.end());
        Bac.Lance(P, {"/c"}, r);
        // A minute: on a loaded machine the dialog's start alone can take many seconds.
        for (int t = 0; t < 600 && W.empty(); ++t) {
            W = Sortie("xdotool search --onlyvisible --name '^Configuration$' | head -n1");
            if (W.empty()) Pause(100);
        }
        ASSERT_FALSE(W.empty()) << "no dialog";
        Pause(300);
    }
    void Clique(int x, int y) {
        Commande("xdotool mousemove --window " + W + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1");
        Pause(200);
    }
    // Keys to the dialog, or to whatever has the keyboard (an open list) when auFocus.
    void Touches(const std::string& touches, bool auFocus = false) {
        Commande("xdotool key " + (auFocus ? std::string() : "--window " + W) + " " + touches);
        Pause(200);
    }
    ~Programme() override {
        if (Connexion != nullptr) XCloseDisplay(Connexion);
    }
    void Fin() {
        ASSERT_TRUE(P.Attend(FinMs)) << "the dialog did not close";
        EXPECT_EQ(P.Code, 0);
    }
};

constexpr const char* IniManuel =
    "[ECRAN]\r\nLARGEUR=320\r\nHAUTEUR=200\r\nBITCOUNT=8\r\nPILOTEAUTO=1\r\nPILOTE=dummy\r\nVSYNC=0\r\n"
    "[OPTIONS]\r\nLIMITERFPS=1\r\nJOUERSON=1\r\n";

TEST_F(Programme, EchapEcritLeFichier) {
    ASSERT_FALSE(fs::exists(Ini()));
    Lance();
    Touches("Escape");
    Fin();
    EXPECT_EQ(LitFichier(Ini()),
              "[ECRAN]\r\nLARGEUR=800\r\nHAUTEUR=600\r\nBITCOUNT=16\r\nPILOTEAUTO=1\r\nPILOTE=\r\nVSYNC=1\r\n"
              "[OPTIONS]\r\nLIMITERFPS=0\r\nJOUERSON=1\r\n");
}

TEST_F(Programme, JouerLesSonsDecocheOkOuAnnuler) {
    for (bool ok : {true, false}) {
        EcritFichier(Ini(), IniManuel);
        W.clear();
        Lance();
        Clique(40, 160);  // "Jouer les sons"
        Clique(ok ? 257 : 343, 380);
        Fin();
        std::string attendu = IniManuel;
        if (ok) attendu.replace(attendu.find("JOUERSON=1"), 10, "JOUERSON=0");
        EXPECT_EQ(LitFichier(Ini()), attendu) << (ok ? "OK" : "Cancel");
    }
}

TEST_F(Programme, AutomatiqueEtOkNeChangeRien) {
    EcritFichier(Ini(), IniManuel);
    Lance();
    Touches("Return");  // the default button
    Fin();
    EXPECT_EQ(LitFichier(Ini()), IniManuel);
}

TEST_F(Programme, AutreChoixDePilotePasseEnManuel) {
    // A Wayland compositor named in the session: the dialog offers it beside X11. The list opens
    // on its first driver (the options' "dummy" shows nothing and is not offered); the user takes
    // the next one.
    const std::string wayland = "WAYLAND_DISPLAY=wayland-gazonne-essai";
    setenv("WAYLAND_DISPLAY", "wayland-gazonne-essai", 1);
    const std::vector<TPiloteAffichage> pilotes = ListePilotes();
    unsetenv("WAYLAND_DISPLAY");
    if (pilotes.size() < 2) GTEST_SKIP() << "SDL has no Wayland driver here";
    EcritFichier(Ini(), IniManuel);
    Lance({wayland});
    Clique(195, 287);  // opens the driver list
    Touches("Down Return", true);
    Clique(257, 380);
    Fin();
    std::string attendu = IniManuel;
    attendu.replace(attendu.find("PILOTEAUTO=1\r\nPILOTE=dummy"), 26, "PILOTEAUTO=0\r\nPILOTE=" + pilotes[1].Nom);
    EXPECT_EQ(LitFichier(Ini()), attendu) << "320x200 8bit is not listed: the mode stays";
}

TEST_F(Programme, SansAffichageLesOptionsSontEcrites) {
    TProcessus p;
    Bac.Lance(p, {"/c"}, {"GAZONNE_DIALOGUE=1", "DISPLAY="});
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_TRUE(fs::exists(Ini()));
}

}  // namespace
