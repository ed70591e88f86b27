#pragma once
// The handler types every request and server data object takes.

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Texture;
}

namespace Ostrum::ServerUtilities {

using FailHandler = std::function<void(const std::string& error)>;
using SuccessHandler = std::function<void()>;
using TextHandler = std::function<void(const std::string& reply)>;
using ProgressHandler = std::function<void(float fraction)>;
using PictureHandler = std::function<void(std::shared_ptr<Engine::Texture> picture)>;

}  // namespace Ostrum::ServerUtilities
