// The JSON record reader, strict and lenient, on a record with a field of every kind it reads;
// what it reads must write and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonRecord.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/FieldVisitor.h"

namespace {

// The jump from 1 to 7 makes a value differ from its position in the table, so mixing the two up
// would show.
enum class Shade { None = 0, Oak = 1, Walnut = 7 };
KORVAN_ENUM_TABLE(Shade, {"None", 0}, {"Oak", 1}, {"Walnut", 7})

struct Leaf {
    std::string name;
    std::vector<int> counts;
    Shade shade = Shade::None;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("name", name);
        visitor("counts", counts);
        visitor("shade", shade);
    }
};

// Covers scalars, text, vectors, an enum, a nested record, a list of records and a list of lists.
// A new kind of field is exercised only once it is added here and in VisitFields.
struct Every {
    bool flag = false;
    int whole = 0;
    float single = 0;
    double precise = 0;
    std::string text;
    glm::vec2 flat{0.0f};
    glm::vec3 position{0.0f};
    glm::vec4 corners{0.0f};
    // The quaternion constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color color;
    Engine::Rect area;
    Shade shade = Shade::None;
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::vector<std::vector<std::string>> table;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("flag", flag);
        visitor("whole", whole);
        visitor("single", single);
        visitor("precise", precise);
        visitor("text", text);
        visitor("flat", flat);
        visitor("position", position);
        visitor("corners", corners);
        visitor("rotation", rotation);
        visitor("color", color);
        visitor("area", area);
        visitor("shade", shade);
        visitor("leaf", leaf);
        visitor("leaves", leaves);
        visitor("table", table);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view into the fuzzer's buffer, with no terminator guaranteed and possibly zero bytes
    // inside.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Engine::JsonReadMode mode :
         {Engine::JsonReadMode::Lenient, Engine::JsonReadMode::Strict}) {
        // A fresh record for each mode keeps values from the lenient pass out of the strict one.
        Every record;
        Engine::JsonReadOptions options;
        options.mode = mode;
        const Engine::JsonReadResult read = Engine::ReadJson(text, record, options);
        if (!read) {
            // Refusing an input is fine, but a refusal must give at least one error.
            if (read.errors.empty()) {
                std::abort();
            }
            continue;
        }
        const std::string written = Engine::WriteJson(record);
        Every again;
        Engine::JsonReadOptions strict;
        strict.mode = Engine::JsonReadMode::Strict;
        // The output is reread strictly even after a lenient read, so the writer must produce what
        // the strict reader accepts. Comparing the two texts covers each written field without an
        // equality operator on the records.
        if (!Engine::ReadJson(written, again, strict) || Engine::WriteJson(again) != written) {
            std::abort();
        }
    }
    return 0;
}
