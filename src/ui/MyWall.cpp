/*
 * Turns two number fields and a tint into a scaled, coloured panel. Setup and both colour setters
 * lead to GenerateWall, which reads the fields afresh each time, while Clear hides the panel. The
 * tint is kept between calls, so a colour picked earlier still holds on confirming.
 */
#include "ui/MyWall.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "ui/NumberInput.h"

namespace Ui {

void MyWall::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("width", width);
    visitor("height", height);
    visitor("tint", tint);
    visitor("wall", wall);
    visitor("wallZ", wallZ);
}

void MyWall::OnFirstFrame() {
    WindowBase::OnFirstFrame();
    // The wall starts hidden and the window closed, after the base class has had its first frame.
    Clear();
}

void MyWall::Setup() {
    GenerateWall();
    Close();
}

// Choosing a colour also shows the wall at the size now typed, and unlike Setup it leaves the
// window open.
void MyWall::SetColor(const Engine::Color& color) {
    tint = color;
    GenerateWall();
}

void MyWall::SetColorByName(const std::string& hex) {
    if (const std::optional<Engine::Color> color = Engine::Color::FromHex(hex)) {
        SetColor(*color);
        return;
    }
    Engine::Log::Warning("MyWall::SetColorByName(): \"" + hex + "\" is not a colour", this);
}

void MyWall::Clear() {
    if (wall)
        wall->GetObject().SetActive(false);
    Close();
}

void MyWall::GenerateWall() {
    Engine::MeshRenderer* panel = wall.Get();
    if (panel == nullptr)
        return;
    // The minus buttons step below zero; a wall of negative size would stand inside out.
    const auto centimetres = [](const Engine::Ref<NumberInput>& field) {
        return field ? static_cast<float>(std::max(0, field->GetValue())) : 0.0f;
    };
    const float w = centimetres(width);
    const float h = centimetres(height);
    Engine::SceneObject& object = panel->GetObject();
    object.SetActive(true);
    // The panel is centred on its origin, so it is raised by half its height: 250 cm gives y =
    // 1.25 and a scale of 2.5, which puts the lower edge at 0.
    object.transform.SetPosition({0, h / 200, wallZ});
    object.transform.SetLocalScale({w / 100, h / 100, 1});
    // Starts from the panel's present block to keep its other properties; the edited local block
    // takes effect through SetPropertyBlock.
    Engine::MaterialPropertyBlock block = panel->GetPropertyBlock();
    block.SetColor(Engine::ShaderProperty::kColor, tint);
    block.SetTextureScale(Engine::ShaderProperty::kMainTexture, {w / 100, h / 100});
    panel->SetPropertyBlock(block);
}

}  // namespace Ui
