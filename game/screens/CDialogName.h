#pragma once

#include "framework/widgets/EditListener.h"
#include "game/screens/CGameDialog.h"

#include <string>

namespace Vela
{

class EditWidget;
class MemoryImage;

// Asks for the name of a new player and creates the profile. A name is 1 to 10 characters,
// none of # $ % & ( ) * + - . : ^ @, and no other profile has exactly that name. At the very
// first start (no player screen) there is no way to cancel.
class CDialogName : public CGameDialog, public EditListener
{
public:
    static constexpr int32_t kDialogId = 3;
    static constexpr int32_t kFieldId = 2;
    static constexpr int32_t kMaxNameLength = 10;
    static constexpr int32_t kNameSize = 12;
    // The field lies this far right of its picture's left edge.
    static constexpr int32_t kFieldIndent = 10;

    EditWidget* mField = nullptr; // owned
    MemoryImage* mFieldImage = nullptr;
    // x, width, y, height inside the dialog.
    int32_t mFieldRect[4] = {};
    char mName[kNameSize] = {};

    CDialogName(const char* title, const char* text, GameApp* app);
    ~CDialogName() override;

    // False for the characters a name may not hold.
    static bool IsNameCharacter(char character);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void ButtonDepress(int32_t id) override;

    void EditWidgetText(int32_t id, const std::string& text) override;
    bool AllowChar(int32_t id, char character) override;

private:
    void PlaceField();
    void CreateProfile();
};

} // namespace Vela
