#pragma once
// Shown when a scene reopens under another price list than the one it was quoted from: each
// order line whose price, name, count or availability changed since, and the old and new
// totals, before the customer orders again. Nothing opens when nothing changed.

#include <string>

#include "dvar/DVarString.h"
#include "platform/reflect/Ref.h"
#include "platform/tasks/Task.h"
#include "pricing/QuoteChanges.h"
#include "ui/WindowBase.h"

namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Ui {

class QuoteChangesWindow : public WindowBase {
    KORVAN_OBJECT(QuoteChangesWindow, WindowBase)
public:
    // More changed lines than this are summed up in one closing line, so the card keeps its size.
    static constexpr std::size_t kShownLines = 5;

    // Today's prices; the reopened scene is priced from them.
    Engine::Ref<Pricing::Pricelist> pricelist;
    // Keys of the LED driver, fader and door stop templates, for the order's extra lines.
    std::string driver = "korvan_led_driver";
    std::string fader = "korvan_fader";
    std::string doorstop;
    Engine::Ref<Engine::Label> since;
    Engine::Ref<Engine::Label> lines;
    Engine::Ref<Engine::Label> totals;

    // "#" stands for the old list's date.
    Dvar::DVarString sinceText{"QUOTE_SINCE", "Ændret siden prislisten af #:"};
    Dvar::DVarString unavailableText{"QUOTE_UNAVAILABLE", "ikke længere tilgængelig"};
    Dvar::DVarString availableText{"QUOTE_AVAILABLE", "tilgængelig igen"};
    Dvar::DVarString renamedText{"QUOTE_RENAMED", "nyt navn"};
    Dvar::DVarString countText{"QUOTE_COUNT", "antal"};
    Dvar::DVarString newLineText{"QUOTE_NEW_LINE", "ny i ordren"};
    // "#" stands for the number of lines not shown.
    Dvar::DVarString moreText{"QUOTE_MORE", "og # linjer mere"};
    Dvar::DVarString thenTotalText{"QUOTE_TOTAL_THEN", "Total dengang: "};
    Dvar::DVarString nowTotalText{"QUOTE_TOTAL_NOW", "Total nu: "};

    // The window's fields, then pricelist, driver, fader, doorstop, since, lines, totals and the
    // texts.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Prices the scene as it stands from today's list and shows what differs from `quote`;
    // opens only when something does.
    void CompareWith(const Pricing::OrderQuote& quote);
    // Fills the labels and opens the window.
    void Show(const Pricing::QuoteChanges& shown);

    // What the window showed last.
    [[nodiscard]] const Pricing::QuoteChanges& Changes() const { return changes; }
    // The text of one changed line: its count, name and number, then what changed.
    [[nodiscard]] std::string LineText(const Pricing::QuoteChange& change) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static Engine::Task CompareOnNextFrame(Engine::Ref<QuoteChangesWindow> window,
                                           Pricing::OrderQuote quote);
    [[nodiscard]] std::string Price(int amount) const;

    Pricing::QuoteChanges changes;
    int loadedListener = 0;
};

}  // namespace Ui
