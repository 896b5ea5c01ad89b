#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) { return LanceRunner(std::vector<std::string>(argv + 1, argv + argc)); }
