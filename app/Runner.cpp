#include "app/Runner.h"

int LanceRunner(const std::vector<std::string>&) { return 0; }
