#pragma once
// The property panel of the skin editor: one row per published property of the selected object that
// the filter accepts, sorted by name, with the editor's captions; any change is reported.
#include "launcher/skin_editor/ui/published_prop.h"

#include <QPointer>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith::skin {

class TSkinInspector : public QTableWidget {
    Q_OBJECT
public:
    explicit TSkinInspector(QWidget* parent = nullptr);

    // Shows the published properties of `instance` (the surface or a design control); none clears.
    void SetInstance(QWidget* instance);
    QWidget* Instance() const { return instance_; }

    // Which property names are shown (ComponentInspector1Filter).
    std::function<bool(std::string_view name)> Filter;
    // Raised after every change made here (ComponentInspector1Change).
    std::function<void()> OnChange;
    // Asks for a picture file for a picture property; none when the user cancels.
    std::function<std::optional<std::filesystem::path>()> ChoosePicture;
    // Shows why a chosen picture could not be used.
    std::function<void(const std::string& message)> OnError;

    // The rows shown, by property name, in order.
    std::vector<std::string> ShownNames() const;
    QString CaptionOf(std::string_view name) const;
    // Changes a shown property as its editor would; false when no such row is shown.
    bool SetInt(std::string_view name, int value);
    bool SetBool(std::string_view name, bool value);
    bool SetText(std::string_view name, const QString& value);
    // Asks ChoosePicture for a file and loads it into the picture property.
    bool PickPicture(std::string_view name);

private:
    void Rebuild();
    const TPublishedProp* Shown(std::string_view name) const;
    void Changed();

    QPointer<QWidget> instance_;
    std::vector<TPublishedProp> props_; // the rows shown
};

} // namespace launchsmith::skin
