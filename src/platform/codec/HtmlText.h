#pragma once
// Text put into an HTML page as text or as an attribute value: the characters that could end
// the text, open a tag or an entity, or close a quoted attribute are written as entities.

#include <string>
#include <string_view>

namespace Engine {

// & < > " ' become &amp; &lt; &gt; &quot; &#39;; every other character stays as it is.
[[nodiscard]] std::string EscapeHtml(std::string_view text);

}  // namespace Engine
