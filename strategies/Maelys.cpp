#include "strategies/Maelys.h"

const TModuleStrategie ModuleMaelys{"Maelys", nullptr, nullptr};
