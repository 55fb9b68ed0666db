/*
 * Finds, lists, reads and writes published properties by walking each class's table and then its
 * base tables. A dotted path goes down through object-typed properties into value objects, and
 * each segment is looked up in the table of the host reached so far. GetProperty and SetProperty
 * both resolve the path with FindProperty, which also reports the host that owns the last segment,
 * and then call that descriptor's accessor on that host.
 */
#include "designer/widgets/property_table.h"

#include "common/ascii_case.h"

namespace uiforge {

const TPropertyDescriptor* TPropertyTable::Find(std::string_view name) const
{
    // The class's own descriptors are searched before its bases', so a derived descriptor with the
    // same name hides the base one. Names match ignoring case.
    for (const TPropertyTable* t = this; t != nullptr; t = t->parent_) {
        for (const TPropertyDescriptor& d : t->own_) {
            if (common::EqualsNoCase(d.Name, name))
                return &d;
        }
    }
    return nullptr;
}

void TPropertyTable::ForEach(const std::function<void(const TPropertyDescriptor&)>& visit) const
{
    // Recursing before visiting its own descriptors makes the root class's properties come first.
    if (parent_ != nullptr)
        parent_->ForEach(visit);
    for (const TPropertyDescriptor& d : own_)
        visit(d);
}

bool TPropertyTable::InheritsFrom(std::string_view className) const
{
    // Class names compare exactly and include the table's own class.
    for (const TPropertyTable* t = this; t != nullptr; t = t->parent_) {
        if (t->className_ == className)
            return true;
    }
    return false;
}

const TPropertyDescriptor* FindProperty(TPropertyHost& host, std::string_view path, TPropertyHost** owner)
{
    TPropertyHost* current = &host;
    while (true) {
        // Example: "GUI0100.CWidth" gives head "GUI0100", whose Object accessor yields the value
        // object; the path becomes "CWidth", and on the next round there is no dot, so the
        // descriptor returns with the value object as owner.
        const std::size_t dot = path.find('.');
        const std::string_view head = path.substr(0, dot);
        const TPropertyDescriptor* d = current->Properties().Find(head);
        if (d == nullptr)
            return nullptr;
        if (dot == std::string_view::npos) {
            if (owner != nullptr)
                *owner = current;
            return d;
        }
        // A segment followed by more path must be object-typed; a plain property in mid-path fails
        // the lookup.
        if (d->Object == nullptr)
            return nullptr;
        current = d->Object(*current);
        if (current == nullptr)
            return nullptr;
        path = path.substr(dot + 1);
    }
}

std::optional<TPropValue> GetProperty(TPropertyHost& host, std::string_view path)
{
    TPropertyHost* owner = nullptr;
    const TPropertyDescriptor* d = FindProperty(host, path, &owner);
    // A missing path and a descriptor without a getter both read as no value.
    if (d == nullptr || d->Get == nullptr)
        return std::nullopt;
    return d->Get(*owner);
}

bool SetProperty(TPropertyHost& host, std::string_view path, const TPropValue& value)
{
    TPropertyHost* owner = nullptr;
    const TPropertyDescriptor* d = FindProperty(host, path, &owner);
    // Object-typed descriptors have no setter, so writing the object itself fails, as does a value
    // Set refuses.
    if (d == nullptr || d->Set == nullptr)
        return false;
    return d->Set(*owner, value);
}

} // namespace uiforge
