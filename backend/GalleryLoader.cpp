// The scene gallery (gallery.json): prepared scenes with their thumbnails and their documents,
// which getScene answers like stored scenes.

#include <fstream>
#include <iterator>
#include <set>

#include "backend/CatalogueLoader.h"
#include "backend/SceneDocument.h"
#include "backend/detail/CatalogueLoading.h"

namespace KorvanServer::detail {
namespace {

constexpr const char* galleryFile = "gallery.json";

// The document's compact text; empty (with an error) when it is unusable.
std::string ReadSceneDocument(ObjectReader& reader, const std::string& relative, int seriesID,
                              const LoadContext& context) {
    std::ifstream stream(context.folder / relative, std::ios::binary);
    // The path must begin with "scenes/" and contain no ".." anywhere; a file that cannot be
    // opened gets the same error.
    if (relative.rfind("scenes/", 0) != 0 || relative.find("..") != std::string::npos ||
        !stream.is_open()) {
        reader.Error("document",
                     "no scene document " + Quoted(relative) + " in the data folder's scenes/");
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    // The parse calls below have no error handling of their own and rely on this check having
    // accepted the text.
    const SceneDocumentCheck check = SceneDocument::Check(text);
    if (!check) {
        context.errors.Add(relative, {}, check.error);
        return {};
    }
    const Range& range = context.catalogue.range;
    // Without the range, no product or finish could be found, so the lookups are skipped, and the
    // series comparison with them.
    if (context.errors.IsUnreadable("range.json")) {
        return DataJson::parse(text).dump();
    }
    for (const std::string& key : check.productKeys) {
        // The key "ignore" is accepted without a product in the range.
        if (key != "ignore" && range.FindProduct(key) == nullptr) {
            context.errors.Add(relative, "products",
                               "no product with the key " + Quoted(key) + " in range.json");
        }
    }
    for (const std::string& id : check.finishIds) {
        if (range.FindFinish(id) == nullptr) {
            context.errors.Add(relative, "products",
                               "no finish with the id " + Quoted(id) + " in range.json");
        }
    }
    if (check.seriesID != seriesID) {
        context.errors.Add(relative, "seriesID",
                           "the document is for series " + std::to_string(check.seriesID) +
                               " but gallery.json lists it under " + std::to_string(seriesID));
    }
    // Parsing and dumping again drops the whitespace between tokens. The text is returned even
    // after the errors above, since any recorded error already keeps Load from handing out the
    // catalogue.
    return DataJson::parse(text).dump();
}

}  // namespace

// Has to run after LoadRange, because the series of each scene and the products and finishes of
// its document are looked up there. The image folder is read before the scenes because each
// picture path is built from it.
void LoadGallery(LoadContext& context) {
    const std::optional<DataJson> document =
        ReadDataFile(context.folder, galleryFile, context.errors);
    if (!document) {
        return;
    }
    ObjectReader root(*document, galleryFile, {}, context.errors);
    Gallery& gallery = context.catalogue.gallery;
    gallery.imageFolder = root.String("imageFolder");
    const DataJson* scenes = root.Array("scenes");
    std::set<std::string> ids;
    for (std::size_t i = 0; scenes != nullptr && i < scenes->size(); ++i) {
        ObjectReader reader((*scenes)[i], galleryFile, ElementPath("scenes", i), context.errors);
        GalleryScene scene;
        scene.name = reader.String("name");
        scene.image = reader.String("image");
        scene.sceneID = reader.String("sceneID");
        scene.seriesID = reader.Int("seriesID");
        const std::string relative = reader.String("document");
        if (context.catalogue.range.FindSeries(scene.seriesID) == nullptr &&
            !context.errors.IsUnreadable("range.json")) {
            reader.Error("seriesID", "no series with the serieID " +
                                         std::to_string(scene.seriesID) + " in range.json");
        }
        // The empty test comes first, so an empty id is never stored; for a repeated id, the later
        // scene gets the error.
        if (scene.sceneID.empty() || !ids.insert(scene.sceneID).second) {
            reader.Error("sceneID",
                         "the scene id " + Quoted(scene.sceneID) + " is empty or listed twice");
        }
        // The address is put together only for this check, with the mark in front because
        // CheckPictureAddress passes over anything without it. Folder "g1" and image "a.jpg" are
        // looked up as "images/g1/a.jpg".
        CheckPictureAddress(reader, "image",
                            std::string(CatalogueLoader::serverAddressMark) + "images/" +
                                gallery.imageFolder + "/" + scene.image,
                            context);
        scene.document = ReadSceneDocument(reader, relative, scene.seriesID, context);
        gallery.scenes.push_back(std::move(scene));
    }
}

}  // namespace KorvanServer::detail
