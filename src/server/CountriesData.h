#pragma once
// The reply of the country list: every country with its language and default dealer.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Server {

struct CountriesData {
    struct Country {
        std::string name;
        int ID = 0;
        // The dealer identity for this country when the page names no dealer.
        std::string dealerMail;
        int languageID = 0;
        bool showOnCountryList = false;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("name", name);
            visitor("ID", ID);
            visitor("dealerMail", dealerMail);
            visitor("languageID", languageID);
            visitor("showOnCountryList", showOnCountryList);
        }
    };

    std::vector<Country> country;

    void VisitFields(Engine::FieldVisitor& visitor) { visitor("country", country); }
};

}  // namespace Server
