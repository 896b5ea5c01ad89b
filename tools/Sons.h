#pragma once
// The match's sounds, synthesised: samples in -1..1 at FrequenceEchantillonnage.
#include <vector>

std::vector<float> SonSifflet();  // kick-off whistle: a short then a long blast
std::vector<float> SonArbitre();  // the referee calls a foul: two sharp peeps
std::vector<float> SonGoal();     // the crowd roars
std::vector<float> SonBleu();     // blue supporters chant "al-lez les bleus"
std::vector<float> SonJaune();    // yellow supporters clap three times and chant "jau-ne"
std::vector<float> SonFoule();    // crowd murmur
std::vector<float> SonKlaxon();   // air horn in the stand: ta, ta, taaa
