/*
 * Builds the e-mail body by appending HTML to one string from top to bottom: opening text, dealer
 * text, order table, dealer text, logo, closing text. The rows and the total come from one product
 * overview of the scene, while names and SAP numbers are looked up in the price list. The Begin
 * and End helpers only append tags, so the caller must pair them in the right order. Cell and div
 * contents are taken as HTML, so plain text has to be escaped before it is passed in.
 */
#include "persistence/EmailBuilder.h"

#include "dvar/DVar.h"
#include "furniture/KorvanProduct.h"
#include "platform/codec/HtmlText.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/PriceFormat.h"
#include "pricing/Pricelist.h"
#include "server/Dealer.h"

using namespace Pricing;

namespace Persistence {

namespace {

// Both arguments are inserted unchanged: the attributes must be well-formed and plain text must
// already be escaped.
std::string Div(std::string_view attributes, std::string_view html) {
    std::string div = "<div ";
    div += attributes;
    div += '>';
    div += html;
    div += "</div>";
    return div;
}

}  // namespace

std::string EmailBuilder::FormatPrice(int price, std::string_view valuta) {
    return Pricing::PriceFormat::FormatPrice(price, valuta);
}

void EmailBuilder::BeginTable(std::string& builder, int spacing, int padding, int border) {
    builder += "<table cellspacing=\"" + std::to_string(spacing) + "\" cellpadding=\"" +
               std::to_string(padding) + "\" border=\"" + std::to_string(border) + "\">";
}

void EmailBuilder::EndTable(std::string& builder) {
    builder += "</table>";
}

void EmailBuilder::BeginRow(std::string& builder) {
    builder += "<tr>";
}

void EmailBuilder::EndRow(std::string& builder) {
    builder += "</tr>";
}

void EmailBuilder::AddCell(std::string& builder, std::string_view text, int width) {
    builder += "<td width=\"" + std::to_string(width) + "\">";
    builder += text;
    builder += "</td>";
}

void EmailBuilder::AddImage(std::string& builder, std::string_view url) {
    builder += "<img class=\"dealer-image\" src=\"" + Engine::HtmlText::Escape(url) + "\"> ";
}

void EmailBuilder::AddParagraph(std::string& builder, std::string_view text) {
    builder += "<p>\n";
    builder += text;
    builder += "</p>";
}

std::string EmailBuilder::GenerateBody(const Pricelist* pricelist, Furniture::KorvanProduct* driver,
                                       Furniture::KorvanProduct* fader,
                                       Furniture::KorvanProduct* doorstop) {
    std::string body;
    body += Div("class=\"email-pre-table\" style=\"padding-bottom: 12px;\"",
                Dvar::DVar::GetString("EMAIL_PRE_TABLE", ""));
    body += "<br>";

    const KorvanProductOverview overview =
        KorvanProductOverview::OfScene(pricelist, driver, fader, doorstop);
    const Server::Dealer* dealer = Server::Dealer::GetInstance();
    // Stays null when there is no dealer or its data is absent, so the single null test below
    // covers both cases and the dealer's parts are left out.
    const Server::DealerData* data = dealer != nullptr && dealer->data ? &*dealer->data : nullptr;
    if (data != nullptr && !data->emailPre.empty())
        body += Div("class=\"dealer-pre-text\" style=\"padding: 20px 0px;\"", data->emailPre);

    BeginTable(body, 0, 10, 0);
    // Escaped once here, as the formatted prices go into the cells as HTML. With the default "#,-"
    // a price of 250 is shown as "250,-".
    const std::string valuta = Engine::HtmlText::Escape(Dvar::DVar::GetString("VALUTA", "#,-"));
    for (const KorvanProductOverview::Line& line : overview.products) {
        if (line->count == 0)
            continue;
        // May be null, without a price list or for an id it lacks. The row is still written, with
        // "n/a" as its name and the price taken from the line itself.
        const PricelistData::Product* entry =
            pricelist != nullptr ? pricelist->GetPriceProduct(line->id) : nullptr;
        // Each part is escaped on its own and then joined: item "A1" with SAP number "77" reads
        // "A1 / 77", and without a SAP number just "A1".
        std::string id = Engine::HtmlText::Escape(line->id);
        if (entry != nullptr && !entry->sap.empty())
            id += " / " + Engine::HtmlText::Escape(entry->sap);
        BeginRow(body);
        // The four widths are 50 + 300 + 180 + 120 = 650. The total row splits the same 650 as 50
        // + 300 + 150 + 150, so change both together.
        AddCell(body, Div("class=\"product-count\"", std::to_string(line->count)), 50);
        AddCell(body,
                Div("align=\"left\" class=\"product-name\"",
                    entry != nullptr ? Engine::HtmlText::Escape(entry->name) : std::string("n/a")),
                300);
        AddCell(body, Div("align=\"right\" class=\"product-id\"", id), 180);
        AddCell(
            body,
            Div("align=\"right\" class=\"product-price\"", FormatPrice(line->totalPrice(), valuta)),
            120);
        EndRow(body);
    }
    BeginRow(body);
    AddCell(body, "", 50);
    AddCell(body,
            Div("align=\"left\" class=\"product-total-text\"",
                Engine::HtmlText::Escape(Dvar::DVar::GetString("EMAIL_TOTAL_PRICE", ""))),
            300);
    AddCell(body, "", 150);
    // The total is the overview's own figure, not a sum built up in the loop above.
    AddCell(body,
            Div("align=\"right\" class=\"product-total-price\"",
                FormatPrice(overview.totalPrice, valuta)),
            150);
    EndRow(body);
    EndTable(body);

    if (data != nullptr && !data->emailPost.empty())
        body += Div("class=\"dealer-post-text\" style=\"margin: 20px 0px;\"", data->emailPost);
    if (data != nullptr && !data->logoUrl.empty())
        AddImage(body, data->logoUrl);
    body += "<br>";
    body += Div("class=\"email-post-table\" style=\"padding: 12px 0px;\"",
                Dvar::DVar::GetString("EMAIL_POST_TABLE", ""));
    body += "<br>";
    return body;
}

}  // namespace Persistence
