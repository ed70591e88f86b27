/*
 * Compares the order stored with a reopened scene against the same scene priced today, and opens
 * only on a difference. The load listener takes the quote out of the scene and starts a task that
 * waits one frame; CompareWith then counts and prices the room and passes the differences to Show.
 * Show keeps them in changes, fills the labels through LineText and Price, and opens the window
 * last.
 */
#include "ui/QuoteChangesWindow.h"

#include <utility>

#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "furniture/KorvanProduct.h"
#include "persistence/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/PriceFormat.h"
#include "pricing/Pricelist.h"
#include "server/Extensions.h"

using namespace Pricing;

namespace Ui {

namespace {

// The search resumes behind the inserted value, so a "#" inside the value is left alone and the
// loop always ends. "og # linjer mere" with "2" gives "og 2 linjer mere".
std::string ReplaceHash(std::string text, const std::string& value) {
    for (std::size_t at = text.find('#'); at != std::string::npos;
         at = text.find('#', at + value.size()))
        text.replace(at, 1, value);
    return text;
}

}  // namespace

void QuoteChangesWindow::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("pricelist", pricelist);
    visitor("driver", driver);
    visitor("fader", fader);
    visitor("doorstop", doorstop);
    visitor("since", since);
    visitor("lines", lines);
    visitor("totals", totals);
    visitor("sinceText", sinceText);
    visitor("unavailableText", unavailableText);
    visitor("availableText", availableText);
    visitor("renamedText", renamedText);
    visitor("countText", countText);
    visitor("newLineText", newLineText);
    visitor("moreText", moreText);
    visitor("thenTotalText", thenTotalText);
    visitor("nowTotalText", nowTotalText);
}

void QuoteChangesWindow::OnCreate() {
    const Engine::Ref<QuoteChangesWindow> self(this);
    loadedListener = Persistence::SceneLoader::AddOnLoaded(
        [self](Engine::World& world, const Persistence::SerializedScene& scene) {
            // The listener is told about loads in other worlds too; only the window's own world
            // counts.
            if (!self || self->GetWorld() != &world)
                return;
            const OrderQuote quote = scene.Quote();
            // A scene stored before quotes were kept opens as it always did.
            if (quote.IsEmpty())
                return;
            (void)Ostrum::ServerUtilities::Extensions::RunTask(world,
                                                               CompareOnNextFrame(self, quote));
        });
}

// Uses the id kept by OnCreate, so the loader stops calling this window.
void QuoteChangesWindow::OnDestroy() {
    Persistence::SceneLoader::RemoveOnLoaded(loadedListener);
}

// Both parameters are taken by value: the coroutine resumes after the load callback has returned
// and needs its own copies.
Engine::Task QuoteChangesWindow::CompareOnNextFrame(Engine::Ref<QuoteChangesWindow> window,
                                                    OrderQuote quote) {
    // The room's earlier products are removed at the end of the loading frame; the order is
    // counted once only the reopened ones stand.
    co_await Engine::NextFrame();
    // The window may have been destroyed during the wait.
    if (window)
        window->CompareWith(quote);
}

void QuoteChangesWindow::CompareWith(const OrderQuote& quote) {
    const Pricelist* today = pricelist.Get();
    // Today's order takes the same form as the stored quote, so that Compare can set them side by
    // side. The three keys are resolved to templates for the extra lines.
    const OrderQuote now = OrderQuote::Of(
        KorvanProductOverview::OfScene(today, Furniture::KorvanProduct::TemplateByKey(driver),
                                       Furniture::KorvanProduct::TemplateByKey(fader),
                                       Furniture::KorvanProduct::TemplateByKey(doorstop)),
        today);
    const QuoteChanges found = QuoteChanges::Compare(quote, now);
    // Returning here also leaves Changes() with whatever was shown last.
    if (found.IsEmpty())
        return;
    Engine::Log::Message("The reopened scene's order changed since the price list of " +
                             found.thenVersion.date +
                             "; changed lines: " + std::to_string(found.lines.size()),
                         this);
    Show(found);
}

void QuoteChangesWindow::Show(const QuoteChanges& shown) {
    // Stored before anything else, since the labels below are filled from the member.
    changes = shown;
    if (since)
        since->SetText(ReplaceHash(sinceText.Value(), changes.thenVersion.date));
    if (lines) {
        std::string text;
        for (std::size_t i = 0; i < changes.lines.size() && i < kShownLines; ++i) {
            if (!text.empty())
                text += '\n';
            text += LineText(changes.lines[i]);
        }
        // With 7 changed lines, 5 are listed and the closing line says 2; with exactly 5 there is
        // no closing line.
        if (changes.lines.size() > kShownLines)
            text += '\n' + ReplaceHash(moreText.Value(),
                                       std::to_string(changes.lines.size() - kShownLines));
        lines->SetText(text);
    }
    if (totals)
        totals->SetText(thenTotalText.Value() + Price(changes.thenTotal) + "\n[b]" +
                        nowTotalText.Value() + Price(changes.nowTotal) + "[/b]");
    Open();
}

std::string QuoteChangesWindow::LineText(const QuoteChange& change) const {
    // The old side is preferred, so a renamed line keeps the name the customer knows. A change
    // must have at least one side, as the current one is dereferenced when the old is absent.
    const QuoteLine& shown = change.then ? *change.then : *change.now;
    // An old line stored without a name borrows today's.
    const std::string name =
        !shown.name.empty() ? shown.name : (change.now ? change.now->name : std::string());
    std::string text =
        "[b]" + std::to_string(shown.count) + " x " + name + "[/b] (" + change.number + ")\n";
    std::string what;
    // Puts a comma between parts but none before the first, so any combination of changes reads as
    // one sentence.
    const auto add = [&what](const std::string& part) {
        if (!what.empty())
            what += ", ";
        what += part;
    };
    // At most one of these three applies, while the price, count and name checks below can each
    // add a part. A new line shows its line price, a returning one its unit price.
    if (change.IsNewLine()) {
        add(newLineText.Value() + " " + Price(change.now->linePrice));
    } else if (change.NoLongerAvailable()) {
        add(unavailableText.Value());
    } else if (change.AvailableAgain()) {
        add(availableText.Value() + " " + Price(change.now->unitPrice));
    }
    // These last three read both sides, so their checks may hold only when the line exists then
    // and now. A count going from 1 to 2 adds "antal 1 -> 2" with the default text.
    if (change.PriceChanged())
        add(Price(change.then->unitPrice) + " -> " + Price(change.now->unitPrice));
    if (change.CountChanged())
        add(countText.Value() + " " + std::to_string(change.then->count) + " -> " +
            std::to_string(change.now->count));
    if (change.Renamed())
        add(renamedText.Value() + ": " + change.now->name);
    return text + what;
}

// The format is looked up on each call, with "#,-" as the fallback, so old and new amounts in a
// window are written alike.
std::string QuoteChangesWindow::Price(int amount) const {
    return PriceFormat::FormatPrice(amount, Dvar::DVar::GetString("VALUTA", "#,-"));
}

}  // namespace Ui
