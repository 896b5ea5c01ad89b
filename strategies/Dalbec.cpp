#include "strategies/Dalbec.h"

const TModuleStrategie ModuleDalbec{"Dalbec", nullptr, nullptr};
