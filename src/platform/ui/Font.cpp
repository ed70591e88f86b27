/*
 * Turns a font's file names into faces through the shared font library and remembers the outcome
 * for each face.
 */
#include "platform/ui/Font.h"

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/FontLibrary.h"

namespace Engine {

void Font::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("regular", regular);
    visitor("bold", bold);
}

FontFace* Font::Fetch(const std::string& file, Cached& cached, const char* method) const {
    // A changed file name drops the old face and the reported flag, so the new file gets its own
    // attempt and its own log line.
    if (cached.file != file) {
        cached = Cached{file, nullptr, false};
    }
    // After a failure this returns null without loading or logging again.
    if (cached.face || cached.reported) {
        return cached.face;
    }
    const FontLoadResult loaded = FontLibrary::Instance().Load(file);
    if (!loaded) {
        cached.reported = true;
        Log::Error(std::string("Font::") + method + "(): font \"" + id + "\": " + loaded.error,
                   this);
        return nullptr;
    }
    cached.face = loaded.face;
    return cached.face;
}

FontFace* Font::GetRegularFace() const {
    return Fetch(regular, regularFace, "GetRegularFace");
}

FontFace* Font::GetBoldFace() const {
    if (bold.empty()) {
        return GetRegularFace();
    }
    return Fetch(bold, boldFace, "GetBoldFace");
}

}  // namespace Engine
