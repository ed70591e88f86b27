/*
 * Describes the language list to a field visitor, which reaches each member through the name
 * quoted beside it; renaming a quoted name changes the data format.
 */
#pragma once
// The reply of the language list.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Server {

struct LanguagesData {
    struct Language {
        std::string name;
        // Zero until a visitor writes it.
        int ID = 0;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("name", name);
            visitor("ID", ID);
        }
    };

    std::vector<Language> language;

    void VisitFields(Engine::FieldVisitor& visitor) { visitor("language", language); }
};

}  // namespace Server
