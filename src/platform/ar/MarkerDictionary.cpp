/*
 * Counts a family's markers by the rows of OpenCV's code table.
 */
#include "platform/ar/MarkerDictionary.h"

#include "platform/ar/detail/OpenCvMarkers.h"

namespace Engine {

int MarkerCount(MarkerDictionary dictionary) {
    return ArDetail::GetDictionary(dictionary)->bytesList.rows;
}

}  // namespace Engine
