#pragma once
// The reply of the scene gallery: prepared scenes to open, with their thumbnails.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Server {

struct GalleryData {
    struct Scene {
        // Shown upper-cased.
        std::string name;
        // The thumbnail's file name, appended to imagePath.
        std::string image;
        std::string sceneID;
        int seriesID = 0;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("name", name);
            visitor("image", image);
            visitor("sceneID", sceneID);
            visitor("seriesID", seriesID);
        }
    };

    // The address prefix of the thumbnails.
    std::string imagePath;
    std::vector<Scene> scenes;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("imagePath", imagePath);
        visitor("scenes", scenes);
    }
};

}  // namespace Server
