/*
 * Builds the four-strategy table once, on first call, indexed by strategy number.
 */
#include "strategies/Strategies.h"

#include "strategies/Dalbec.h"
#include "strategies/Maelys.h"
#include "strategies/Orvin.h"
#include "strategies/Quenti.h"

const TTableStrategies& TableStrategies() {
    static const TTableStrategies table{ModuleOrvin, ModuleMaelys, ModuleQuenti, ModuleDalbec};
    return table;
}
