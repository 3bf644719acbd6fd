#pragma once
// The desktop has no store: the catalogue check confirms nothing and every purchase or
// restore is answered Failed, later, through the same native messages a store sends.
namespace vantor::framework::services {
void FillPurchasesSlots();
}
