/*
 * Fills two global registries: one with the classes of this layer, one with methods that can be
 * called on them by name. Most methods go in as plain member pointers; the one that takes text
 * goes through a small adapter that turns the text into a scale mode first.
 */
#include "dvar/DVarTypes.h"

#include <string>

#include "dvar/DVarColor.h"
#include "dvar/DVarContainer.h"
#include "dvar/DVarLabel.h"
#include "dvar/DVarSetActive.h"
#include "dvar/DVarTexture.h"
#include "platform/log/Log.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"

namespace Dvar {

namespace {

// "ScaleToFit" takes the mode's name as its argument; without one it fills, as in code.
void ScaleToFitByName(Engine::Object& target, const std::string& argument) {
    // Unchecked cast: it holds because this function is registered under DVarTexture's type alone.
    auto& binding = static_cast<DVarTexture&>(target);
    if (argument.empty()) {
        binding.ScaleToFit();
        return;
    }
    int mode = 0;
    if (!EnumTableOf(DVarTextureScaleMode{}).ValueOf(argument, mode)) {
        Engine::Log::Warning("DVarTexture::ScaleToFit(): unknown scale mode \"" + argument +
                                 "\" on " + binding.GetObject().name +
                                 "; name one of None, Fill or Limit, or none for Fill",
                             &binding);
        return;
    }
    // The lookup has written the number paired with the name, so "Limit" arrives as 4.
    binding.ScaleToFit(static_cast<DVarTextureScaleMode>(mode));
}

}  // namespace

void RegisterDVarTypes() {
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    types.Register<DVarContainer>();
    types.Register<DVarBinding>();
    types.Register<DVarLabel>();
    types.Register<DVarTexture>();
    types.Register<DVarColor>();
    types.Register<DVarSetActive>();

    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<DVarLabel>("LoadText", &DVarLabel::LoadText);
    methods.Register<DVarTexture>("LoadTexture", &DVarTexture::LoadTexture);
    methods.Register<DVarColor>("UpdateColor", &DVarColor::UpdateColor);
    methods.Register<DVarSetActive>("UpdateActive", &DVarSetActive::UpdateActive);
    // ScaleToFit is overloaded and one form takes a mode, so the adapter is registered in place of
    // a member pointer.
    methods.Register(Engine::TypeOf<DVarTexture>(), "ScaleToFit", &ScaleToFitByName);
}

}  // namespace Dvar
