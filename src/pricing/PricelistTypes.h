#pragma once
// Registers the price list's asset type by name for authored data.

void RegisterPricelistTypes();
