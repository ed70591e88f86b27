/*
 * Fills numbered marks in a text, one argument at a time.
 */
#include "ui/FilledText.h"

namespace Ui {

std::string FilledText(std::string text, const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted argument, so an argument containing its own mark
        // cannot loop forever.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + arguments[i].size()))
            text.replace(at, mark.size(), arguments[i]);
    }
    return text;
}

}  // namespace Ui
