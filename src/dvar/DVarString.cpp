#include "dvar/DVarString.h"

#include "dvar/DVar.h"

std::string DVarString::Value() const {
    return DVar::GetString(key, fallback);
}
