/*
 * Builds the application's world from the options and writes a printable sheet for its AR markers,
 * without a renderer or running any frames. Each marker supplies its series and dealer, and the
 * `TrackedImage` on the same object supplies the id and size. Problems go to standard error and
 * end up in the exit code.
 */
#include "MarkerPrinting.h"

#include <iostream>
#include <string>

#include "AppOptions.h"
#include "AppWorld.h"
#include "ar/KorvanMarker.h"
#include "platform/ar/ArSession.h"
#include "platform/ar/MarkerSheet.h"
#include "platform/ar/TrackedImage.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

// Reports the outcome on the console itself, so the caller only has to keep the true or false.
bool WriteSheet(const Engine::MarkerSheet& sheet, const std::string& folder,
                const std::string& name) {
    std::string error;
    if (!sheet.Write(folder, name, error)) {
        std::cerr << kAppName << ": " << name << ": " << error << "\n";
        return false;
    }
    std::cout << folder << "/" << name << ".png, .pdf: " << sheet.caption << "\n";
    return true;
}

}  // namespace

int PrintMarkers(const AppOptions& options) {
    AppWorld::CreateResult app = AppWorld::Create(options);
    if (!app) {
        std::cerr << kAppName << ": " << app.error << "\n";
        return 1;
    }
    const Engine::World& world = app.app->GetWorld();
    const Engine::ArSession* session = world.FindFirst<Engine::ArSession>(true);
    bool written = true;
    int sheets = 0;
    for (const Ar::KorvanMarker* marker : world.FindAll<Ar::KorvanMarker>(true)) {
        const Engine::TrackedImage* image =
            marker->GetObject().GetComponent<Engine::TrackedImage>();
        if (image == nullptr) {
            continue;
        }
        Engine::MarkerSheet sheet;
        // Without an `ArSession` in the world, the sheets fall back to the 4x4 dictionary.
        sheet.dictionary = session ? session->dictionary : Engine::MarkerDictionary::Aruco4x4;
        sheet.id = image->markerId;
        sheet.size = image->size;
        std::string dealer = marker->dealer.empty() ? "" : ", dealer " + marker->dealer;
        // A marker without series gets one generic sheet, and the series loop below then has
        // nothing to go through.
        if (marker->seriesID.empty()) {
            sheet.caption = "Korvan AR: " + marker->GetObject().name + " (marker " +
                            std::to_string(sheet.id) + ", any series" + dealer + ")";
            // The call stands before `written` in the condition on purpose: the other way round,
            // one failed sheet would short-circuit the writing of the sheets after it.
            written = WriteSheet(sheet, options.printMarkersFolder,
                                 "marker-generic-" + std::to_string(sheet.id)) &&
                      written;
            ++sheets;
        }
        // One sheet per series, all showing the same marker id. With id 7 and series 3, -1 and 5,
        // this writes marker-series-3 and marker-series-5, both with marker 7, and skips the
        // negative entry.
        for (const int series : marker->seriesID) {
            if (series < 0) {
                continue;
            }
            sheet.caption = "Korvan AR: " + marker->GetObject().name + " (marker " +
                            std::to_string(sheet.id) + ", series " + std::to_string(series) +
                            dealer + ")";
            written = WriteSheet(sheet, options.printMarkersFolder,
                                 "marker-series-" + std::to_string(series)) &&
                      written;
            ++sheets;
        }
    }
    // Sheets are counted even if writing them failed, so this message appears only when there was
    // nothing to write.
    if (sheets == 0) {
        std::cerr << kAppName << ": the room data defines no AR marker\n";
        return 1;
    }
    return written ? 0 : 1;
}
