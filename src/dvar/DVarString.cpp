/*
 * Asks the store on each call, so the text follows later downloads.
 */
#include "dvar/DVarString.h"

#include "dvar/DVar.h"

namespace Dvar {

std::string DVarString::Value() const {
    return DVar::GetString(key, fallback);
}

}  // namespace Dvar
