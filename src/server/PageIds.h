#pragma once
// The ids the hosting page's address names: a scene to open and a dealer whose catalogue to show.
// Written by the page-address loader, read by the country list; empty when the page names none.

#include <string>

namespace Ostrum::ServerUtilities {

struct PageIds {
    std::string sceneID;
    std::string dealerID;
};

}  // namespace Ostrum::ServerUtilities
