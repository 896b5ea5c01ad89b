#include <string>
#include <vector>

#include "app/Intro.h"

int main(int argc, char** argv) { return LanceGazonne(std::vector<std::string>(argv + 1, argv + argc)); }
