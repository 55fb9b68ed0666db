/*
 * Keeps an owner tree. Each component registers with its owner when it is constructed. Its
 * destructor first deletes everything it owns, then removes itself from its owner's list.
 */
#include "designer/widgets/component.h"

#include "designer/widgets/field_table.h"

#include <algorithm>

namespace uiforge {

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_ != nullptr)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    RemoveFromOwner();
}

namespace {
constexpr auto kFields = std::tuple(Row(TComponentFields::Name), Row(TComponentFields::Tag));
} // namespace

const TPropertyTable& TComponent::ClassProperties()
{
    static const TPropertyTable table("TComponent", nullptr, OwnProperties<kFields, TOnSelf>());
    return table;
}

void TComponent::RemoveFromOwner()
{
    if (owner_ == nullptr)
        return;
    auto& list = owner_->components_;
    // The search runs from the back, where DestroyComponents deletes from; next(it).base() turns
    // the reverse iterator into the forward iterator at the same element.
    const auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend())
        list.erase(std::next(it).base());
    owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    // The loop ends because each delete shrinks the list by one, through the child's
    // RemoveFromOwner.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // The component's own destructor takes it out of the list.
        delete last;
    }
}

} // namespace uiforge
