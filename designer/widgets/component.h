#pragma once
// Ownership, names and tags of the toolkit's objects: an owner frees the components it owns.

#include <cstdint>
#include <string>
#include <vector>

#include "designer/widgets/field_row.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

class TComponent : public TPropertyHost {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // Takes the component out of its owner's list; whoever calls it frees the component.
    void RemoveFromOwner();

    std::string Name;
    int32_t Tag = 0;

protected:
    // Frees the owned components, the last first. Derived destructors call it first so that the
    // owned objects go while their owner is still whole.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

namespace TComponentFields {
inline constexpr auto Name = FieldRow(&TComponent::Name, "Name").AtCommon(LayoutSlots::Name).Publish();
inline constexpr auto Tag = FieldRow(&TComponent::Tag, "Tag").AtCommon(LayoutSlots::Tag).Publish();
} // namespace TComponentFields

} // namespace uiforge
