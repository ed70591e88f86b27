// The dynamic texts of each language (texts/<code>.json), completed with the range's names:
// series, categories, finish groups, finishes, packs and product templates.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <set>

#include "backend/detail/CatalogueLoading.h"

namespace KorvanServer::detail {
namespace {

// The position in this array is the number stored as a variable's type: String is 0, Bool 1, Int
// 2, Float 3, Color 4 and ImageURL 5. The checks below compare with these numbers, so reordering
// the names means changing them too.
constexpr std::array<const char*, 6> typeNames = {"String", "Bool",  "Int",
                                                  "Float",  "Color", "ImageURL"};

// Works byte by byte. The cast matters because std::tolower is undefined for negative values,
// which a plain char holding a UTF-8 byte can be.
std::string Lower(std::string_view text) {
    std::string lower;
    for (const char c : text) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Empty when `value` reads as `type`, else what is wrong.
std::string CheckValue(int type, const std::string& value) {
    // Case is ignored, so "TRUE" passes as well as "True".
    if (type == 1 && Lower(value) != "true" && Lower(value) != "false") {
        return "a Bool value is \"True\" or \"False\", got " + Quoted(value);
    }
    if (type == 2 || type == 3) {
        // strtod rather than from_chars, which libc++ lacks for floating point; the server never
        // sets a locale, so the decimal point is ".".
        char* end = nullptr;
        // Only the end position is of use here, not the number: for "12px" it stops at "p", short
        // of the end of the text, and the value is refused.
        std::strtod(value.c_str(), &end);
        const bool whole = value.find_first_of(".eE") == std::string::npos;
        // strtod skips leading blanks and leaves the end at the start for an empty text, so both
        // cases need their own test. A point or exponent rules out an Int: "1e3" is accepted as a
        // Float but not as an Int.
        if (value.empty() || std::isspace(static_cast<unsigned char>(value[0])) ||
            end != value.c_str() + value.size() || (type == 2 && !whole)) {
            return std::string("expected ") + (type == 2 ? "a whole number" : "a number") +
                   ", got " + Quoted(value);
        }
    }
    if (type == 4 && (value.empty() || value[0] != '#')) {
        return "a Color value is \"#\" and hexadecimal digits, got " + Quoted(value);
    }
    // String and ImageURL values get here unchecked; picture addresses are tested by the caller,
    // which has the load context that needs.
    return {};
}

// An absent type means String. An unknown one is reported and also read as String, so CheckValue
// does not add a second error for the same variable.
int ReadType(ObjectReader& reader) {
    const std::string name = reader.OptionalString("type", "String");
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (name == typeNames[i]) {
            return static_cast<int>(i);
        }
    }
    reader.Error("type", "unknown type " + Quoted(name) +
                             "; expected String, Bool, Int, Float, Color or ImageURL");
    return 0;
}

// A name lacking in this language is added with an empty text instead of being left out, so the
// key still exists in every language and CheckSameKeys does not report it.
void AddNames(std::vector<DynamicVariable>& variables, int languageID, const std::string& key,
              const LocalizedText& names) {
    const auto text = names.find(languageID);
    variables.push_back({key, text != names.end() ? text->second : std::string(), 0});
}

// The range's wording, so that a new product needs its names in one file only.
void AddRangeNames(std::vector<DynamicVariable>& variables, int languageID, const Range& range) {
    for (const Series& series : range.series) {
        AddNames(variables, languageID, series.key, series.names);
    }
    for (const std::vector<NamedKey>* list :
         {&range.categories, &range.finishGroups, &range.kolli}) {
        for (const NamedKey& named : *list) {
            AddNames(variables, languageID, named.key, named.names);
        }
    }
    // Finishes are listed under nameKey, where the other entries use key.
    for (const Finish& finish : range.finishes) {
        AddNames(variables, languageID, finish.nameKey, finish.names);
    }
    for (const RangeProduct& product : range.products) {
        AddNames(variables, languageID, product.key, product.names);
    }
}

// Collects errors and carries on, so one run reports as much as possible. A file that cannot be
// read or parsed leaves no entry in the catalogue's texts, which CheckSameKeys takes as a sign not
// to compare.
void ReadTextsFile(LoadContext& context, const std::string& name, const Language& language) {
    const std::optional<DataJson> document = ReadDataFile(context.folder, name, context.errors);
    if (!document) {
        return;
    }
    ObjectReader root(*document, name, {}, context.errors);
    if (const std::string code = root.String("language"); code != language.code) {
        root.Error("language", "the file " + name + " must hold the language " +
                                   Quoted(language.code) + ", not " + Quoted(code));
    }
    std::vector<DynamicVariable> variables;
    // Null when the member is missing or no array; the loop is then skipped and the range's names
    // are still added.
    const DataJson* list = root.Array("variables");
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        // One reader per element: when it goes out of scope at the end of the pass it reports
        // members nobody asked for, so every known member must be read before then.
        ObjectReader reader((*list)[i], name, ElementPath("variables", i), context.errors);
        // Braces evaluate their items from left to right, so errors come out in the order key,
        // value, type.
        DynamicVariable variable{reader.String("key"), reader.String("value"), ReadType(reader)};
        if (std::string problem = CheckValue(variable.type, variable.value); !problem.empty()) {
            reader.Error("value", problem);
        }
        if (variable.type == 5) {
            CheckPictureAddress(reader, "value", variable.value, context);
        }
        variables.push_back(std::move(variable));
    }
    // Must come before the duplicate check, so that a key in the file which the range also
    // supplies is caught. The range has to be loaded by now.
    AddRangeNames(variables, language.id, context.catalogue.range);
    std::set<std::string> keys;
    for (const DynamicVariable& variable : variables) {
        // insert returns false in second for a key already present. Both entries stay in the list;
        // the error is what marks the problem.
        if (!keys.insert(variable.key).second) {
            context.errors.Add(name, "variables",
                               "the key " + Quoted(variable.key) +
                                   " is given twice (in this file or by range.json)");
        }
    }
    context.catalogue.texts[language.id] = std::move(variables);
}

std::set<std::string> KeysOf(const std::vector<DynamicVariable>& variables) {
    std::set<std::string> keys;
    for (const DynamicVariable& variable : variables) {
        keys.insert(variable.key);
    }
    return keys;
}

// A key one language lacks would show its fallback there, which is easy to miss by hand.
void CheckSameKeys(LoadContext& context) {
    const Catalogue& catalogue = context.catalogue;
    // With three languages and one unreadable file the sizes are 3 and 2, and the comparison is
    // skipped: at() below would throw for the absent language, and the read error is already
    // recorded.
    if (catalogue.texts.size() != catalogue.languages.size() || catalogue.languages.empty()) {
        return;
    }
    const Language& first = catalogue.languages.front();
    const std::set<std::string> reference = KeysOf(catalogue.texts.at(first.id));
    // The first language serves as the reference, and comparing it with itself finds nothing. If
    // it has keys A and B and another has B and C, the other file is told that A is missing and
    // the first file that C is.
    for (const Language& language : catalogue.languages) {
        const std::set<std::string> keys = KeysOf(catalogue.texts.at(language.id));
        const std::string name = "texts/" + language.code + ".json";
        for (const std::string& key : reference) {
            if (keys.find(key) == keys.end()) {
                context.errors.Add(name, "variables",
                                   "the key " + Quoted(key) + " is missing (texts/" + first.code +
                                       ".json has it)");
            }
        }
        for (const std::string& key : keys) {
            if (reference.find(key) == reference.end()) {
                context.errors.Add("texts/" + first.code + ".json", "variables",
                                   "the key " + Quoted(key) + " is missing (" + name + " has it)");
            }
        }
    }
}

}  // namespace

// Needs the languages and the range in the catalogue. All files are read before any are compared,
// since a key may be lacking in either direction.
void LoadTexts(LoadContext& context) {
    for (const Language& language : context.catalogue.languages) {
        ReadTextsFile(context, "texts/" + language.code + ".json", language);
    }
    CheckSameKeys(context);
}

}  // namespace KorvanServer::detail
