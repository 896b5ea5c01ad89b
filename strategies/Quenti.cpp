#include "strategies/Quenti.h"

const TModuleStrategie ModuleQuenti{"Quenti", nullptr, nullptr};
