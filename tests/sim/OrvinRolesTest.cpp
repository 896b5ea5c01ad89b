// Strategy "Orvin": which behaviour each field player gets, by the half the
// ball is in and who is at it.
#include "OrvinAide.h"
#include "match/Decision.h"

namespace {

enum TRole {
    Chasse,      // Intercepte
    Surveille,   // SurveilleAttaquant
    Axe160,      // CouvreAxe(160)
    Axe130,      // CouvreAxe(130)
    VaDefense,   // to his ZoneDefense
    VaAttaque,   // to his ZoneAttaque
    Soutien,
    Attaquant,
    Appel46,     // Appel(4, 6)
    AppelPorteur,// Appel(6, carrier)
    Marque,
    Repli,
    Porteur,     // PorteurDeBalle
};

class OrvinRoles : public OrvinTest {
protected:
    void SetUp() override {
        OrvinTest::SetUp();
        TEquipe placements{};
        Orvin::PositionneEquipe(M, placements, false);  // fills the zones
        const int tx[] = {20, 150, 180, 260, 300, 380}, ty[] = {0, 60, -70, 120, -20, 90};
        const int ox[] = {610, 240, 330, 420, 470, 540}, oy[] = {0, 40, -120, 60, -90, 150};
        for (int i = 1; i <= 6; ++i) {
            Place(T[i], tx[i - 1], ty[i - 1]);
            T[i].Direction = 7;
            Place(O[i], ox[i - 1], oy[i - 1]);
        }
    }

    void Joue(TEquipe& t, const TEquipe& o, int i, TRole role) {
        Orvin::TContexte c{M, t, o, M.Modules.Orvin};
        const TModuleOrvin& v = M.Modules.Orvin;
        switch (role) {
            case Chasse: return Orvin::Intercepte(c, i);
            case Surveille: return Orvin::SurveilleAttaquant(c, i);
            case Axe160: return Orvin::CouvreAxe(c, i, 160);
            case Axe130: return Orvin::CouvreAxe(c, i, 130);
            case VaDefense: return Orvin::OrienteVers(c, i, v.ZoneDefense[i]);
            case VaAttaque: return Orvin::OrienteVers(c, i, v.ZoneAttaque[i]);
            case Soutien: return Orvin::Soutien(c, i);
            case Attaquant: return Orvin::Attaquant(c, i);
            case Appel46: return Orvin::Appel(c, 4, 6);
            case AppelPorteur: return Orvin::Appel(c, 6, v.PorteurBalle);
            case Marque: return Orvin::Marque(c, i);
            case Repli: return Orvin::Repli(c, i);
            case Porteur: return Orvin::PorteurDeBalle(c, i);
        }
    }

    // Runs the role table and checks every field player against the roles
    // expected for players 2..6, each played in turn on a copy of the team.
    void Verifie(const TRole (&roles)[5], const char* cas) {
        Orvin::PrologueTick(C);
        const TEquipe avant = T;
        const TModuleOrvin variables = M.Modules.Orvin;
        Orvin::TableDesRoles(C);
        const TEquipe obtenu = T;
        const TModuleOrvin apres = M.Modules.Orvin;
        M.Modules.Orvin = variables;
        TEquipe attendu = avant;
        for (int i = 2; i <= 6; ++i) Joue(attendu, O, i, roles[i - 2]);
        for (int i = 2; i <= 6; ++i) EXPECT_EQ(obtenu[i], attendu[i]) << cas << ": player " << i;
        EXPECT_EQ(apres.Receveur, M.Modules.Orvin.Receveur) << cas;
    }
};

TEST_F(OrvinRoles, OwnHalfNobodyOfOursAtTheBall) {
    // the chaser is the nearest field player behind the ball: player 2, not the nearer player 4
    Balle(250, 100);
    Verifie({Chasse, Surveille, VaDefense, Axe160, VaDefense}, "own half, free ball");
    Place(O[2], 255, 110);  // an opponent at the ball: same rows
    Verifie({Chasse, Surveille, VaDefense, Axe160, VaDefense}, "own half, opponent at the ball");
}

TEST_F(OrvinRoles, OwnHalfWithNobodyBehindTheBallTheNearestChases) {
    Balle(100, 0);  // player 2 is the nearest
    Verifie({Chasse, Surveille, VaDefense, Axe160, VaDefense}, "own half, nobody behind");
}

TEST_F(OrvinRoles, OwnHalfWithTheBall) {
    Balle(180, -60);  // at player 3
    Verifie({Soutien, Porteur, Soutien, Soutien, Soutien}, "own half, ours");
    Place(O[2], 185, -50);
    Verifie({Surveille, Porteur, Marque, Marque, Marque}, "own half, both");
    Balle(300, -20);  // at player 5
    Place(O[3], 305, -30);
    Verifie({Surveille, Axe130, Marque, Porteur, Marque}, "own half, both, player 5 carries");
}

TEST_F(OrvinRoles, OwnHalfOnlyTheGoalkeeperAtTheBall) {
    Balle(25, 5);  // the goalkeeper carries: the carrier rows with no field carrier
    Verifie({Soutien, Soutien, Soutien, Soutien, Soutien}, "own half, goalkeeper");
}

TEST_F(OrvinRoles, OpponentsHalfNobodyOfOursAtTheBall) {
    Balle(400, 100);  // player 6 is the nearest of all
    Verifie({VaDefense, VaAttaque, Surveille, Soutien, Chasse}, "opponents' half, free ball");
    Place(O[4], 405, 110);
    Verifie({VaDefense, VaDefense, Surveille, Marque, Chasse}, "opponents' half, opponent at the ball");
}

TEST_F(OrvinRoles, OpponentsHalfTheGoalkeeperNearestMeansNoChaser) {
    Balle(330, 0);
    Place(T[1], 335, 30);
    Verifie({VaDefense, VaAttaque, Surveille, Soutien, Soutien}, "opponents' half, keeper nearest");
}

TEST_F(OrvinRoles, OpponentsHalfWithTheBall) {
    Balle(300 + 30, -20);  // at player 5, just over the line
    Place(T[5], 330, -20);
    Verifie({Repli, Repli, Attaquant, Porteur, AppelPorteur}, "opponents' half, player 5 carries");
    Balle(380, 90);  // at player 6
    Place(T[5], 300, -20);
    Verifie({Repli, Repli, Appel46, Attaquant, Porteur}, "opponents' half, player 6 carries");
    Place(O[3], 375, 80);
    Verifie({VaDefense, VaDefense, Surveille, Soutien, Porteur}, "opponents' half, both");
}

}  // namespace
