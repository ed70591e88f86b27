/*
 * Holds the chosen series for the whole process, maps the dealer reply to fields and fetches its
 * two pictures one after the other. AfterRead has to follow the reading of the fields, since
 * MaterialExcludes answers from the set built there. DownloadTexture continues through its own
 * callbacks, with its position kept in downloadProgess.
 */
#include "server/DealerData.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/scene/ProcessState.h"
#include "server/ImageDownloader.h"

namespace Server {

namespace {

// Back to the start of a run: no series chosen.
const bool processStateRegistered =
    Engine::ProcessState::Register([] { DealerData::Series::SetCurrent(nullptr); });

}  // namespace

Engine::Event<> DealerData::Series::onChanged;

// A local static is built on first use, so code that runs during static initialisation can already
// reach it.
std::optional<DealerData::Series>& DealerData::Series::CurrentSlot() {
    static std::optional<Series> current;
    return current;
}

const DealerData::Series* DealerData::Series::GetCurrent() {
    const std::optional<Series>& current = CurrentSlot();
    return current ? &*current : nullptr;
}

// Both id and key must match to count as the same. With (7, "A") current, another (7, "A") is
// ignored and the old copy keeps its categories, while (7, "B") replaces it.
void DealerData::Series::SetCurrent(const Series* series) {
    std::optional<Series>& current = CurrentSlot();
    const bool same = series == nullptr ? !current.has_value()
                                        : current && current->serieID == series->serieID &&
                                              current->key == series->key;
    if (same) {
        return;
    }
    if (series == nullptr) {
        current.reset();
    } else {
        current = *series;
    }
    // Raised after the slot has changed, so a listener that calls GetCurrent sees the new series.
    onChanged.Invoke();
}

void DealerData::Series::Set() const {
    Engine::Log::Message("Set current series: " + key + ", " + std::to_string(serieID));
    SetCurrent(this);
}

void DealerData::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("name", name);
    visitor("countryID", countryID);
    visitor("emailPre", emailPre);
    visitor("emailPost", emailPost);
    visitor("logoUrl", logoUrl);
    visitor("splashHeader", splashHeader);
    visitor("splashText", splashText);
    visitor("splashButton", splashButton);
    visitor("splashImageUrl", splashImageUrl);
    visitor("splashEnabled", splashEnabled);
    visitor("magentoUrl", magentoUrl);
    visitor("magentoPost", magentoPost);
    visitor("productIdPrefix", productIdPrefix);
    visitor("materialExcludes", materialExcludes);
    visitor("series", series);
}

// Builds a fresh set each time, so a repeated call leaves no old keys behind.
void DealerData::AfterRead() {
    excludedSet = std::set<std::string>(materialExcludes.begin(), materialExcludes.end());
}

void DealerData::StorePicture(int step, std::shared_ptr<Engine::Texture> picture) {
    (step == 0 ? splashImage : logo) = std::move(picture);
}

// The step advances before the fetch, so a failed picture is passed over, not retried. With no
// splash address, step 0 is skipped and the logo fetched as step 1; its callback then finds 2 and
// calls onFinish.
void DealerData::DownloadTexture(Engine::World& world, std::function<void()> onFinish) {
    while (downloadProgess < 2) {
        const int step = downloadProgess;
        const std::string& address = step == 0 ? splashImageUrl : logoUrl;
        ++downloadProgess;
        if (address.empty()) {
            continue;
        }
        // The callbacks may outlive this record, so they test alive before touching any member.
        const std::weak_ptr<const void> alive = lifetime.Watch();
        Engine::World* where = &world;
        Ostrum::ServerUtilities::ImageDownloader::Download(
            world, address,
            [this, alive, step, where, onFinish](std::shared_ptr<Engine::Texture> picture) {
                if (alive.expired()) {
                    if (onFinish) {
                        onFinish();
                    }
                    return;
                }
                StorePicture(step, std::move(picture));
                DownloadTexture(*where, onFinish);
            },
            [this, alive, where, onFinish](const std::string& error) {
                Engine::Log::Warning(error);
                if (alive.expired()) {
                    if (onFinish) {
                        onFinish();
                    }
                    return;
                }
                DownloadTexture(*where, onFinish);
            });
        // One fetch at a time: the loop stops here and the callback starts it again at the next
        // step.
        return;
    }
    if (onFinish) {
        onFinish();
    }
}

}  // namespace Server
