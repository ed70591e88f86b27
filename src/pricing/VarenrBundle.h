#pragma once
// Base of the rules for parts sold as sets: like parts (one template and, where the number names
// the finish, one finish) resting on one support product share one item number, carried by the
// master; the others answer "n/a".

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pricing/Varenr.h"

namespace Pricing {

// Values are the authored ones.
enum class BundleStatus { None = 0, Master = 1, Slave = 2 };
KORVAN_ENUM_TABLE(BundleStatus, {"None", 0}, {"Master", 1}, {"Slave", 2})

class VarenrBundle : public Varenr {
    KORVAN_OBJECT(VarenrBundle, Varenr)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The master's count of like parts; chooses the bundle.
    int amount = 0;
    BundleStatus bundleStatus = BundleStatus::None;

    // The status is refreshed from the scene on every request, so parts added, moved or removed
    // (the master included) are priced as the scene stands; an unchanged scene keeps its master.
    [[nodiscard]] std::optional<std::string> GetValue(const Materials& hMaterials) override;

    // While one lives on this thread, each support's tree is walked once for all the parts on
    // it, instead of once per part asked: for callers that ask a whole room for its numbers and
    // change no support on the way. Nested ones leave the outermost in charge.
    class SupportWalks {
    public:
        SupportWalks();
        ~SupportWalks();
        SupportWalks(const SupportWalks&) = delete;
        SupportWalks& operator=(const SupportWalks&) = delete;

    private:
        friend class VarenrBundle;
        // The products resting on `support`, recursively, as GetSupportedProducts gives them.
        [[nodiscard]] static const std::vector<StandardConfigurator::Product*>& Of(
            StandardConfigurator::Product& support);

        std::unordered_map<const StandardConfigurator::Product*,
                           std::vector<StandardConfigurator::Product*>>
            trees;
    };

protected:
    VarenrBundle() = default;

    // False (with its own log line) when the rule cannot take part in a bundle.
    [[nodiscard]] virtual bool CanBundle() { return true; }
    // Whether the answer is built from the finish of group 0.
    [[nodiscard]] virtual bool NeedsFinish() const { return true; }
    // The item number of the first bundle that fits `amount`; none when no bundle fits.
    [[nodiscard]] virtual std::optional<std::string> FindBundle(
        const Furniture::KorvanMaterial* finish) = 0;
    // Appended to the warning when no bundle fits.
    [[nodiscard]] virtual std::string MissingSuffix(const Furniture::KorvanMaterial* finish) const;

private:
    void UpdateStatus();
    // `candidate` carries the number `own` does: the same template and, where the number names
    // the finish, the same finish.
    [[nodiscard]] bool IsLikePart(const StandardConfigurator::Product& own,
                                  const StandardConfigurator::Product& candidate) const;
    // The scene's finish of group 0 of a part: sets are formed as the parts stand, whatever list
    // a caller asks the number for.
    [[nodiscard]] static const Furniture::KorvanMaterial* FinishOf(
        const StandardConfigurator::Product& part);
    [[nodiscard]] bool IsMasterOfSameKind(const StandardConfigurator::Product& other) const;

    // The authored amount, restored while the part rests on no support.
    std::optional<int> authoredAmount;
};

}  // namespace Pricing
