#pragma once
// The object inspector: the selected control's listed properties as a tree of name and value,
// captions from the label dictionary, values edited in place (a list for enumerated values, a
// colour dialog on a double click of a colour) and applied on Enter.
#include <QTreeWidget>

#include <functional>
#include <string>

namespace uiforge {

class TDControl;

class TInspectorView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TInspectorView(QWidget* parent = nullptr);

    // Shows the control's properties (none: an empty inspector).
    void SetInstance(TDControl* control);
    TDControl* Instance() const { return control_; }
    // Reads the values again (after the control changed elsewhere).
    void RefreshValues();
    // Types a value into a row by its path, as the user would; false when refused.
    bool EditValue(const std::string& path, const std::string& textUtf8);
    QTreeWidgetItem* ItemOf(const std::string& path) const;

    // After a value was applied to the control.
    std::function<void()> OnValueApplied;
    // Whether the last value typed was taken.
    bool LastAccepted() const { return lastAccepted_; }

private:
    void Fill();
    void ItemChanged(QTreeWidgetItem* item, int column);
    void ItemDoubleClicked(QTreeWidgetItem* item, int column);

    TDControl* control_ = nullptr;
    bool filling_ = false;
    bool lastAccepted_ = false;
};

} // namespace uiforge
