#pragma once
// A screen text with its arguments put in: "{0}", "{1}", ... stand for the arguments in order,
// each as often as the text names it.

#include <string>
#include <vector>

namespace Ui {

[[nodiscard]] std::string FilledText(std::string text, const std::vector<std::string>& arguments);

}  // namespace Ui
